// Companions of the long runs: the event pump that keeps the window responsive, and the
// progress text shown to the user.
#pragma once
#include <string>

#include "runtime/core/shared.h"
#include "runtime/ui/window.h"

namespace qt1cv {

// Before working on a row call row(): every `every` rows (100) the window processes what is
// waiting on the display's side; the run itself never waits.
class EventPump {
 public:
  explicit EventPump(Window* window = Window::current(), int every = 100) : window_(window), every_(every) {}
  void row();
  int pumps() const { return pumps_; }

 private:
  Window* window_;
  int every_;
  int counter_ = 0;
  int pumps_ = 0;
};

// A window string showing progress: each text is cut to what the bound value holds and shown
// at once.
class ProgressLine {
 public:
  ProgressLine(Window& window, std::string control) : window_(window), control_(std::move(control)) {}
  void set(const std::string& text);

 private:
  Window& window_;
  std::string control_;
};

// A progress global (GLO:NMBEMP) set and the calling thread's open window shown again.
void showProgress(SharedText& target, const std::string& text);

}  // namespace qt1cv
