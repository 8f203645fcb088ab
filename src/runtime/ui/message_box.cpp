/*
 * Asks the user a question and returns the button chosen, writing the answer to the journal when
 * that is on. Both public calls build a request and share one path, differing only in the owner
 * window.
 */
#include "runtime/ui/message_box.h"

#include "runtime/core/journal.h"
#include "runtime/ui/threads.h"

namespace qt1cv {

namespace {

// The journal's line of a box once it is answered: its text, caption and the button chosen.
void journalAnswer(const MessageRequest& request, int answer) {
  if (!journal::on()) return;
  journal::call("MESSAGE", {journal::text(request.text), journal::text(request.caption)},
                std::string("answered ") + messageButtonName(answer) + " thread " + journal::number(threadNumber()));
}

int ask(MessageRequest request, Window* owner) {
  // Must come first: the next line takes the front of the button list, which needs at least one
  // button.
  if (request.buttons == 0) request.buttons = MessageButton::Ok;
  // A default that is not among the buttons, 0 included, becomes the first one listed, so the
  // answer without a display is a button the box offers.
  if (!(request.buttons & request.defaultButton)) request.defaultButton = request.buttonList().front();
  if (owner) request.owner = owner->model();
  Display* d = display();
  int answer = d ? d->messageBox(request) : request.defaultButton;
  journalAnswer(request, answer);
  return answer;
}

}  // namespace

// Matches single buttons only; a combination such as Yes with No gives "none".
const char* messageButtonName(int button) {
  switch (button) {
    case MessageButton::Ok: return "Ok";
    case MessageButton::Yes: return "Yes";
    case MessageButton::No: return "No";
    case MessageButton::Abort: return "Abort";
    case MessageButton::Retry: return "Retry";
    case MessageButton::Ignore: return "Ignore";
    case MessageButton::Cancel: return "Cancel";
  }
  return "none";
}

int message(const std::string& text, const std::string& caption, Icon icon, int buttons, int defaultButton) {
  return ask({text, caption, icon, buttons, defaultButton, nullptr}, Window::current());
}

int messageOf(Window& owner, const std::string& text, const std::string& caption, Icon icon, int buttons,
              int defaultButton) {
  return ask({text, caption, icon, buttons, defaultButton, nullptr}, &owner);
}

}  // namespace qt1cv
