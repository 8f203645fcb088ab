/*
 * Notes each start and stop of a sibling in one process-wide list, and also in the journal when
 * that is on. The list is reached under callsMutex, and its order is the order in which the calls
 * were recorded.
 */
#include "platform/siblings/siblings.h"
#include "runtime/core/journal.h"

#include <mutex>

namespace qt1cv {

namespace {

std::mutex callsMutex;
// Built on first use; callers must already hold callsMutex.
std::vector<SiblingCall>& calls() {
  static std::vector<SiblingCall> c;
  return c;
}

void record(SiblingCall call) {
  std::lock_guard lock(callsMutex);
  calls().push_back(std::move(call));
}

}  // namespace

const std::vector<std::string>& siblingModules() {
  static const std::vector<std::string> modules = {"QTCOMUN", "QTCO2", "QF55", "QDOC",  "QTC03",
                                                   "QTLQ",    "QTNOM", "QTPL", "PWLC0", "PWLC2"};
  return modules;
}

void siblingInit(const std::string& module, ErrorClass* errors, INIClass* ini) {
  if (journal::on()) journal::call(module + ":INIT", {journal::object(errors), journal::object(ini)});
  record({module + ":INIT", errors, ini});
}

void siblingKill(const std::string& module) {
  if (journal::on()) journal::call(module + ":KILL", {});
  record({module + ":KILL", nullptr, nullptr});
}

// Returns a copy made under the lock, so the caller can walk it while further calls are recorded.
std::vector<SiblingCall> siblingCalls() {
  std::lock_guard lock(callsMutex);
  return calls();
}

void clearSiblingCalls() {
  std::lock_guard lock(callsMutex);
  calls().clear();
}

}  // namespace qt1cv
