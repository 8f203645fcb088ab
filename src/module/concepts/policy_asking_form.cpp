/*
 * Wraps the base form's numbered call so that a global names the kind asked for while it runs; the
 * response is held across the blanking and returned unchanged.
 */
#include "module/concepts/policy_asking_form.h"

#include "platform/datamodule/globals.h"

namespace qt1cv {

PolicyAskingForm::PolicyAskingForm(Window& window, std::string procedure, RelationManager& primary,
                                   bool blankAfterCalls)
    : FormManager(window, std::move(procedure), primary), blankAfterCalls_(blankAfterCalls) {}

int PolicyAskingForm::Run(int number, int request) {
  GLO.TIPOPLT = "Politica";
  int response = FormManager::Run(number, request);
  if (blankAfterCalls_) GLO.TIPOPLT = "";
  return response;
}

}  // namespace qt1cv
