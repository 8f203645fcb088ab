// Start-up and shutdown entries of the sibling modules and of the data module. They keep nothing
// beyond a record of the calls, which the host's diagnostics and the tests read.
#pragma once
#include <string>
#include <vector>

namespace qt1cv {

class ErrorClass;
class INIClass;

struct SiblingCall {
  std::string entry;  // "QTCOMUN:INIT", "QTCOMUN:KILL", ...
  const ErrorClass* errors = nullptr;
  const INIClass* ini = nullptr;
};

// The sibling modules in the order in which the module starts and stops them.
const std::vector<std::string>& siblingModules();

// Calls <MODULE>:INIT(errors, ini) and <MODULE>:KILL() of one sibling.
void siblingInit(const std::string& module, ErrorClass* errors, INIClass* ini);
void siblingKill(const std::string& module);

// Every call made so far, in order; clearing is for tests.
std::vector<SiblingCall> siblingCalls();
void clearSiblingCalls();

}  // namespace qt1cv
