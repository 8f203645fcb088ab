// The window's toolbar: drives the browse or form that is its current target.
#pragma once
#include <vector>

#include "runtime/ui/component.h"

namespace qt1cv {

class ToolbarClass : public WindowComponent {
 public:
  void AddTarget(WindowComponent& target) { targets_.push_back(&target); }
  void SetTarget(WindowComponent& target) { current_ = &target; }
  WindowComponent* target() const { return current_ ? current_ : (targets_.empty() ? nullptr : targets_.front()); }
  const std::vector<WindowComponent*>& targets() const { return targets_; }

 private:
  std::vector<WindowComponent*> targets_;
  WindowComponent* current_ = nullptr;
};

}  // namespace qt1cv
