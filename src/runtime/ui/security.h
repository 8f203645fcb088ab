// The security families every window applies: the procedure rights check, the control rules
// and the two security keys (Alt+F11 procedure information, Alt+F12 security definition).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/levels.h"
#include "runtime/ui/framework_services.h"
#include "runtime/ui/window.h"

namespace qt1cv {

// The module's name as the security keys pass and show it (the module sets it once).
void setModuleName(const std::string& name);
std::string moduleName();

// Sets KRF:PROCESO to the procedure and asks O_VERIFI; the flags it left, or nullopt when the
// user may not run the procedure.
std::optional<RightsFlags> ProcedureRightsCheck(const std::string& procedure);
// The procedure refused by a rights check made while the calling thread had no window open (a
// procedure its host called, not one a window called), and forgets it; blank when none was.
std::string takeTopLevelRefusal();

// Fills `controlNameQueue` with the window's control names (window order, trailing blanks
// removed) and, when the framework holds rules for the procedure, applies each control's rule:
// mode '1' disables (letter 'D') or hides (any other letter); mode '2' with a letter disables
// when the window was opened to change a record. What a rule took away stays away.
void ControlSecurity(Window& window, const std::string& procedure, int request, const std::vector<std::string>& controls,
                     std::vector<std::string>& controlNameQueue);

struct SecurityKeys {
  const std::string& procedure;
  const std::vector<std::string>& controlNames;
  const std::vector<FieldRuleEntry>& fieldRules;
  bool altF12 = true;  // false in the frame and the reports
};

// The security keys, after the class library's window event handling returned `kept`.
Level SecurityHotKeys(const Event& event, Level kept, const SecurityKeys& keys);

// The Alt+F12 confirmation.
std::string securityQuestion(const std::string& procedure);
std::string securityCaption();

}  // namespace qt1cv
