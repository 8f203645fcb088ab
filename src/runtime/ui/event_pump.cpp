/*
 * Yields to the window every so many rows of a long run and puts progress text on screen.
 */
#include "runtime/ui/event_pump.h"

#include "runtime/core/text.h"

namespace qt1cv {

void EventPump::row() {
  // With 100, calls 1 to 99 return here and call 100 yields.
  if (++counter_ < every_) return;
  counter_ = 0;
  ++pumps_;
  if (window_) window_->yield();
}

void ProgressLine::set(const std::string& text) {
  Binding b = window_.binding(control_);
  std::size_t width = b.capacity();
  // With a capacity of 0 the text is shown uncut.
  std::string shown = width ? cutToWidth(text, width) : text;
  if (b.empty()) window_.setText(control_, shown);
  else b.assign(shown, nullptr);
  window_.refresh();
}

void showProgress(SharedText& target, const std::string& text) {
  target = text;
  if (Window* w = Window::current()) w->refresh();
}

}  // namespace qt1cv
