#include "platform/framework/windows.h"
#include "runtime/ui/display.h"
#include "runtime/ui/window.h"

namespace qt1cv {

long O_CALENDAR(long date) {
  Display* d = display();
  if (!d) return date;
  Window* owner = Window::current();
  return d->pickDate(date, owner ? owner->model() : WindowRef{});
}

}  // namespace qt1cv
