/*
 * Hands the date to the display's date picker, owned by the current window when there is one;
 * without a display the date comes back unchanged.
 */
#include "platform/framework/windows.h"
#include "runtime/ui/display.h"
#include "runtime/ui/window.h"
#include "runtime/core/journal.h"

namespace qt1cv {

long O_CALENDAR(long date) {
  if (journal::on()) journal::call("O_CALENDAR", {journal::number(date)});
  Display* d = display();
  if (!d) return date;
  Window* owner = Window::current();
  return d->pickDate(date, owner ? owner->model() : WindowRef{});
}

}  // namespace qt1cv
