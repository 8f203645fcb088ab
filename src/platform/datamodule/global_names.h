// The GLO: globals by their names ("GLO:CONVENIO"), for a caller that sets or reads them from
// outside the module's code, as the host's command line does. The queues are not among them.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qt1cv {

// Every name, in the order the data module declares them.
std::vector<std::string> globalNames();
// Sets the global NAME (any case) from its text form: a text of at most its width, a whole number
// that fits, a number, a date dd/mm/yyyy or a time hh:mm[:ss]. Returns why the value was refused,
// empty when it was set; nothing is set when refused.
std::string setGlobal(const std::string& name, const std::string& value);
// Why setGlobal would refuse the value; empty when it would set it. Sets nothing.
std::string globalRefusal(const std::string& name, const std::string& value);
// The value of the global NAME in the same text form (a text in double quotes); nullopt when there
// is no such global.
std::optional<std::string> globalText(const std::string& name);

}  // namespace qt1cv
