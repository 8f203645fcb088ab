#include "runtime/ui/display.h"
#include "runtime/core/journal.h"
#include "runtime/data/lock_wait.h"

#include <atomic>

namespace qt1cv {

namespace {
std::atomic<Display*> installed{nullptr};
}

Display* display() { return installed.load(); }
// A write that waits for another process's lock shows the wait cursor while it waits.
void setDisplay(Display* d) {
  installed.store(d);
  if (!d) return setLockWaitObserver({});
  setLockWaitObserver([](bool waiting) {
    if (Display* shown = display()) shown->setWaitCursor(waiting);
  });
}

WaitCursor::WaitCursor() {
  if (Display* d = display()) d->setWaitCursor(true);
}

WaitCursor::~WaitCursor() {
  if (Display* d = display()) d->setWaitCursor(false);
}

void setClipboard(const std::string& text) {
  if (Display* d = display()) d->setClipboard(text);
}

void showHelp(const WindowState& window, const WindowRef& model) {
  if (journal::on()) journal::call("HELP", {journal::text(window.help)}, "window " + journal::text(window.caption));
  if (Display* d = display()) d->showHelp(window.help, model);
}

std::vector<std::string> MessageRequest::lines() const {
  // Starts with one empty line, so an empty text gives one line and "A||B" gives three, the middle
  // one blank.
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '|') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

std::vector<int> MessageRequest::buttonList() const {
  std::vector<int> out;
  // Yes + No + Cancel is 2 + 4 + 64 = 70 and gives {2, 4, 64}.
  for (int b : {MessageButton::Ok, MessageButton::Yes, MessageButton::No, MessageButton::Abort, MessageButton::Retry,
                MessageButton::Ignore, MessageButton::Cancel})
    if (buttons & b) out.push_back(b);
  return out;
}

}  // namespace qt1cv
