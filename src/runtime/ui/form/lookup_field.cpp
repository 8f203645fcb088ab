#include "runtime/ui/form/lookup_field.h"

#include "runtime/core/text.h"
#include "runtime/ui/form/form_manager.h"

namespace qt1cv {

bool LookupField::TakeEntry(FormManager& form) const {
  if (prepare && prepareOnAccept) prepare();
  if (!isBlank(field.str()) || form.window().required(entry)) {
    if (prepare && !prepareOnAccept) prepare();
    code = field;
    if (file.tryFetch(key) != Level::Benign) {
      if (form.Run(call, SelectRecord) != RequestCompleted) {
        form.selectField(entry);
        return false;
      }
      field = code;
    }
    if (found) found();
  }
  form.Reset();
  return true;
}

void LookupField::TakeButton(FormManager& form) const {
  form.Update();
  if (prepare) prepare();
  code = field;
  if (form.Run(call, SelectRecord) == RequestCompleted) {
    field = code;
    if (found) found();
  }
  form.Reset();
}

void DatePickerButton::TakeButton(FormManager& form) const {
  form.Update();
  date = framework().pickDate(date.lng());
  form.window().display();
}

}  // namespace qt1cv
