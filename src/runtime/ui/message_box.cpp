/*
 * Both functions build a request and hand it to ask, which completes its buttons, default and
 * owner before showing it.
 */
#include "runtime/ui/message_box.h"

namespace qt1cv {

namespace {

int ask(MessageRequest request, Window* owner) {
  if (request.buttons == 0) request.buttons = MessageButton::Ok;
  // Needs the buttons settled first: a default of 0, or one not offered, becomes the first button,
  // which is also the answer without a display.
  if (!(request.buttons & request.defaultButton)) request.defaultButton = request.buttonList().front();
  if (owner) request.owner = owner->model();
  Display* d = display();
  return d ? d->messageBox(request) : request.defaultButton;
}

}  // namespace

int message(const std::string& text, const std::string& caption, Icon icon, int buttons, int defaultButton) {
  return ask({text, caption, icon, buttons, defaultButton, nullptr}, Window::current());
}

int messageOf(Window& owner, const std::string& text, const std::string& caption, Icon icon, int buttons,
              int defaultButton) {
  return ask({text, caption, icon, buttons, defaultButton, nullptr}, &owner);
}

}  // namespace qt1cv
