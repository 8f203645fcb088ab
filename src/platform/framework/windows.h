// The framework library's own windows: procedure information (Alt+F11), security definition
// (Alt+F12) and the date picker.
#pragma once
#include <string>
#include <vector>

#include "runtime/ui/framework_services.h"

namespace qt1cv {

// Procedure information of a procedure of a module.
void O_TRAERTF(const std::string& underscoredName, const std::string& application, const std::string& module,
               const std::string& procedure);
// The security-definition window over a window's control names and field rules.
void KRF045(const std::vector<std::string>& controlNames, const std::vector<FieldRuleEntry>& fieldRules);
// The date picker: the day chosen, or `date` when cancelled.
long O_CALENDAR(long date);

}  // namespace qt1cv
