// A part of a window that takes part in its events, resets and updates (browses, toolbars,
// resizers, locators, sort headers).
#pragma once
#include "runtime/core/levels.h"

namespace qt1cv {

class WindowComponent {
 public:
  virtual ~WindowComponent() = default;
  // Sees every event first; Level::Benign lets the window go on with it.
  virtual Level TakeEvent() { return Level::Benign; }
  // The window shows what changed (force: even what seems unchanged).
  virtual void Reset(bool force) { (void)force; }
  // The component's current row or values into the record buffers.
  virtual void Update() {}
  virtual void SetAlerts() {}
  virtual void Kill() {}
};

}  // namespace qt1cv
