#include "runtime/ui/form/form_members.h"

#include <deque>
#include <mutex>

namespace qt1cv {

namespace {

std::mutex membersMutex;
// A deque keeps every entry in place while members are added.
std::deque<FormMember>& members() {
  static std::deque<FormMember> table;
  return table;
}

}  // namespace

void registerFormMembers(std::vector<FormMember> added) {
  std::lock_guard lock(membersMutex);
  for (auto& m : added) members().push_back(std::move(m));
}

const FormMember* findFormMember(const std::string& procedure) {
  std::lock_guard lock(membersMutex);
  for (const auto& m : members())
    if (m.procedure == procedure) return &m;
  return nullptr;
}

}  // namespace qt1cv
