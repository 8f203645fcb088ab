// What the two files of the window share (window.cpp: building and the controls' state;
// window_life.cpp: opening, closing and the accept loop): the locked access to the window's
// model and two facts about controls and alert keys. Only those two files include it.
#pragma once
#include <algorithm>
#include <mutex>
#include <vector>

#include "runtime/ui/window.h"

namespace qt1cv {

template <typename F>
auto Window::withState(F&& f) const {
  std::lock_guard lock(model_->mutex_);
  return f(model_->state_);
}

template <typename F>
auto Window::changeState(F&& f) {
  std::lock_guard lock(model_->mutex_);
  model_->changed_ = true;
  return f(model_->state_);
}

namespace window_internals {

inline bool isEditable(ControlKind k) { return k == ControlKind::Entry || k == ControlKind::TextBox; }

inline bool inSlots(const std::vector<int>& slots, int key) {
  return key != 0 && std::find(slots.begin(), slots.end(), key) != slots.end();
}

}  // namespace window_internals

}  // namespace qt1cv
