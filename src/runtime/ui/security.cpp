/*
 * Asks the framework services whether a procedure may run, what each control of a window may do,
 * and what the two security keys show. Two values live here between calls: the module name, shared
 * by all threads behind a mutex, and the last refused procedure, kept per thread until it is
 * taken. ControlSecurity applies rules by disabling or hiding controls; SecurityHotKeys is given
 * the outcome of earlier event handling and returns it or Level::Notify.
 */
#include "runtime/ui/security.h"

#include <mutex>
#include <utility>

#include "runtime/core/levels.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"

namespace qt1cv {

namespace {

std::mutex nameMutex;
std::string& theModuleName() {
  static std::string name;
  return name;
}

constexpr std::size_t kWorkString = 255;

// Per thread, so one thread cannot take another's refusal; a second refusal overwrites one not yet
// taken.
thread_local std::string topLevelRefusal;

// Rule "1D" disables and "1" alone hides; "2X" disables only when request is ChangeRecord. An
// empty rule or another mode leaves the control alone.
void applyControlRule(Window& window, const std::string& control, const std::string& rule, int request) {
  char mode = rule.empty() ? ' ' : rule[0];
  std::string letter = rule.size() > 1 ? rule.substr(1, 1) : std::string();
  if (mode == '1') {
    if (upper(letter) == "D") window.ruleDisable(control);
    else window.ruleHide(control);
  } else if (mode == '2' && request == ChangeRecord && !trim(upper(letter)).empty()) {
    window.ruleDisable(control);
  }
}

}  // namespace

void setModuleName(const std::string& name) {
  std::lock_guard lock(nameMutex);
  theModuleName() = name;
}

// Returns a copy made under the lock, so no caller reads the string while setModuleName replaces
// it.
std::string moduleName() {
  std::lock_guard lock(nameMutex);
  return theModuleName();
}

std::optional<RightsFlags> ProcedureRightsCheck(const std::string& procedure) {
  FrameworkServices& f = framework();
  f.setCurrentProcedure(procedure);
  RightsAnswer answer = f.verifyRights(procedure);
  if (!answer.granted) {
    if (!Window::current()) topLevelRefusal = procedure;
    return std::nullopt;
  }
  return answer.flags;
}

std::string takeTopLevelRefusal() { return std::exchange(topLevelRefusal, std::string()); }

void ControlSecurity(Window& window, const std::string& procedure, int request, const std::vector<std::string>& controls,
                     std::vector<std::string>& controlNameQueue) {
  FrameworkServices& f = framework();
  controlNameQueue.clear();
  bool rules = f.controlRuleSwitch(procedure).substr(0, 1) == "1";
  for (const auto& name : controls) {
    std::string control = clip(name);
    // Queued before the rule checks, so the list is complete even without rules or when the window
    // lacks the control.
    controlNameQueue.push_back(control);
    if (!rules) continue;
    std::string rule = f.controlRule(procedure, control);
    if (window.has(control)) applyControlRule(window, control, rule, request);
  }
}

std::string securityQuestion(const std::string& procedure) {
  return "Define Seguridad en " + upper(moduleName()) + "| para el Procedimiento :| ? " + procedure;
}

std::string securityCaption() { return upper(moduleName()) + " VERSION " + clip(framework().versionText()); }

Level SecurityHotKeys(const Event& event, Level kept, const SecurityKeys& keys) {
  if (event.kind != EventKind::AlertKey) return kept;
  FrameworkServices& f = framework();
  if (event.key == KeyCode::AltF11) {
    // Only this first argument is altered: "OFI:ALTA" goes as "OFI_ALTA", while the third keeps
    // the colon.
    std::string work = cutToWidth(replaceAll(keys.procedure, ':', '_'), kWorkString);
    f.procedureInfo(clip(work), upper(moduleName()), keys.procedure);
    return kept;
  }
  if (event.key != KeyCode::AltF12 || !keys.altF12) return kept;
  int answer = message(securityQuestion(keys.procedure), securityCaption(), Icon::Exclamation,
                       MessageButton::Yes + MessageButton::Cancel, MessageButton::Cancel);
  if (answer != MessageButton::Yes) return Level::Notify;
  f.setCurrentProcedure(keys.procedure);
  // Asked directly rather than through ProcedureRightsCheck, so the current procedure stays the
  // window's own and a refusal is not recorded as a top-level one.
  if (!f.verifyRights("KRF045").granted) return Level::Notify;
  f.defineSecurity(keys.controlNames, keys.fieldRules);
  return kept;
}

}  // namespace qt1cv
