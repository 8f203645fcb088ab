/*
 * Moves codes between the form's field and the looked-up file's key field, and dates between a
 * field and the picker. Typed entries and buttons both finish through copyChosen, so they treat a
 * code that is too long alike, but only the entry path returns the focus and reports a refusal.
 */
#include "runtime/ui/form/lookup_field.h"

#include "runtime/core/text.h"
#include "runtime/ui/form/form_manager.h"
#include "runtime/ui/message_box.h"

namespace qt1cv {

namespace {

// The chosen code into the field, unless the field cannot hold it whole: then it keeps its value.
bool copyChosen(Field& field, const Field& code, bool keepsStart) {
  if (keepsStart || !field.record().isTextField(field.index())) {
    field = code;
    return true;
  }
  const std::string before = field.str();
  const std::string chosen = code.clip();
  // Storing and reading back shows whether the field cut the code: "ABCDEFGH" in a five-character
  // field reads back as "ABCDE", so the earlier value is restored.
  field = chosen;
  if (field.clip() == chosen) return true;
  field = before;
  message("El código elegido (" + chosen + ") no cabe en el campo", "Atencion", Icon::Exclamation);
  return false;
}

}  // namespace

bool LookupField::TakeEntry(FormManager& form) const {
  if (prepare && prepareOnAccept) prepare();
  if (!isBlank(field.str()) || form.window().required(entry)) {
    if (prepare && !prepareOnAccept) prepare();
    code = field;
    bool found = file.tryFetch(key) == Level::Benign && (!admits || admits());
    if (!found) {
      if (form.Run(call, SelectRecord) != RequestCompleted || !copyChosen(field, code, keepsStart)) {
        form.selectField(entry);
        return false;
      }
    }
    if (taken) taken();
  }
  form.Reset();
  return true;
}

void LookupField::TakeButton(FormManager& form) const {
  // Typed edits must reach the field before its value primes the key.
  form.Update();
  if (prepare) prepare();
  code = field;
  if (form.Run(call, SelectRecord) == RequestCompleted && copyChosen(field, code, keepsStart) && taken) taken();
  form.Reset();
}

void DatePickerButton::TakeButton(FormManager& form) const {
  form.Update();
  date = framework().pickDate(date.lng());
  form.window().display();
}

}  // namespace qt1cv
