// A form whose every procedure called by number (Run(Number, Request)) is asked for policies:
// GLO:TIPOPLT is "Politica" during the call and, when `blankAfterCalls`, blank again after it.
#pragma once
#include <string>

#include "runtime/ui/form/form_manager.h"

namespace qt1cv {

class PolicyAskingForm : public FormManager {
 public:
  PolicyAskingForm(Window& window, std::string procedure, RelationManager& primary, bool blankAfterCalls);

  int Run(int number, int request) override;
  using FormManager::Run;

 private:
  bool blankAfterCalls_;
};

}  // namespace qt1cv
