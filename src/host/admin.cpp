/*
 * Runs a list of administration commands through the krf framework and writes one sentence for
 * each. std::visit picks the Perform overload that matches the command's type; a result that is
 * not ok becomes an exception, which the loop turns into an error line and an early false.
 */
#include "host/admin.h"

#include "platform/framework/krf.h"

namespace qt1cv::host {

namespace {

std::string letters(const RightsFlags& f) {
  // The order is fixed: add and remove without change give "AD", and no flag at all gives "-".
  std::string s = std::string(f.add ? "A" : "") + (f.change ? "M" : "") + (f.remove ? "D" : "") + (f.viewOnly ? "V" : "");
  return s.empty() ? "-" : s;
}

struct Perform {
  std::string operator()(const AddUserCommand& c) const {
    krf::AdminResult r = krf::addUser(c.user, c.group, c.admin, c.company);
    check(r);
    return "user " + c.user + " is in group " + c.group + (c.admin ? ", administrator" : "") +
           (c.company.empty() ? "" : ", company " + c.company) +
           (r.message.empty() ? "" : " (" + r.message + ")");
  }
  std::string operator()(const GrantCommand& c) const {
    check(krf::grantRights(c.group, c.procedure, c.flags.add, c.flags.change, c.flags.remove, c.flags.viewOnly));
    return "group " + c.group + " may run " + c.procedure + " with rights " + letters(c.flags);
  }
  std::string operator()(const ControlRulesCommand& c) const {
    check(krf::setControlRuleSwitch(c.procedure, c.on));
    return "the control rules of " + c.procedure + " are " + (c.on ? "on" : "off");
  }
  static void check(const krf::AdminResult& r) {
    // Throwing here, before the caller builds its sentence, keeps a refused change from being
    // reported as done.
    if (!r.ok) throw std::runtime_error(r.message.empty() ? "the framework refused the change" : r.message);
  }
};

}  // namespace

bool runAdminCommands(const std::vector<AdminCommand>& commands, std::ostream& out, std::ostream& err) {
  for (const auto& command : commands) {
    try {
      out << std::visit(Perform{}, command) << "\n";
    } catch (const std::exception& e) {
      err << "qt1cv: " << e.what() << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace qt1cv::host
