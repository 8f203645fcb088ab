// Keeps a window's controls in proportion when it is resized. The display lays windows out, so
// the settings are kept for it and have no other effect here.
#pragma once
#include "runtime/ui/component.h"

namespace qt1cv {

class WindowResizeClass : public WindowComponent {
 public:
  enum class Strategy { Resize = 1, Spread = 2, Fixed = 3 };
  void Init(Strategy strategy = Strategy::Resize, bool setMinSize = false, bool setMaxSize = false) {
    strategy_ = strategy;
    minSize_ = setMinSize;
    maxSize_ = setMaxSize;
    initialised_ = true;
  }
  bool initialised() const { return initialised_; }
  Strategy strategy() const { return strategy_; }
  bool minSize() const { return minSize_; }
  bool maxSize() const { return maxSize_; }

 private:
  Strategy strategy_ = Strategy::Resize;
  bool minSize_ = false;
  bool maxSize_ = false;
  bool initialised_ = false;
};

}  // namespace qt1cv
