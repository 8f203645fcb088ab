#include "runtime/ui/message_box.h"

namespace qt1cv {

int message(const std::string& text, const std::string& caption, Icon icon, int buttons, int defaultButton) {
  MessageRequest request{text, caption, icon, buttons, defaultButton, nullptr};
  if (request.buttons == 0) request.buttons = MessageButton::Ok;
  if (!(request.buttons & request.defaultButton)) request.defaultButton = request.buttonList().front();
  if (Window* owner = Window::current()) request.owner = owner->model();
  Display* d = display();
  return d ? d->messageBox(request) : request.defaultButton;
}

}  // namespace qt1cv
