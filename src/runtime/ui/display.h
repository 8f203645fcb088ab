// The display renders window models and message boxes and sends the user's input back.
// Every call below comes from a procedure thread (the window's own); a display that draws on a
// thread of its own must hand the work over and return at once, except messageBox and pickDate,
// which block the calling thread until the user answers.
//
// To draw, a display takes WindowModel::snapshot() (from any thread, whenever it likes); to send
// the user's actions, it calls WindowModel::post() with an Input. Lists show ListState::rows and
// ask for more with Input::Kind::Scroll (top, bottom, page up/down, row up/down, locate by typed
// text); choosing a row is Input::Kind::ChooseRow, a double-click is that followed by
// Input::Kind::Key with KeyCode::MouseLeft2.
#pragma once
#include <string>
#include <vector>

#include "runtime/ui/window.h"

namespace qt1cv {

enum class Icon { None, Stop, Question, Exclamation, Information };

namespace MessageButton {
constexpr int Ok = 1;
constexpr int Yes = 2;
constexpr int No = 4;
constexpr int Abort = 8;
constexpr int Retry = 16;
constexpr int Ignore = 32;
constexpr int Cancel = 64;
}  // namespace MessageButton

struct MessageRequest {
  std::string text;  // '|' starts a new line
  std::string caption;
  Icon icon = Icon::None;
  int buttons = MessageButton::Ok;  // MessageButton values added together
  int defaultButton = 0;            // 0: the first button offered
  WindowRef owner;                  // the window the box belongs to (may be null)

  std::vector<std::string> lines() const;  // the text split at each '|'
  std::vector<int> buttonList() const;     // the buttons offered, in MessageButton order
};

// The print dialog of the report preview: what is offered and what the user chose.
struct PrintRequest {
  std::string title;       // the report
  std::string printer;     // the printer offered; blank: the system's default
  std::string outputFile;  // set: printing goes to this file instead of a printer
  int copies = 1;
  WindowRef owner;
};
struct PrintChoice {
  bool accepted = false;  // false: the user cancelled the dialog
  std::string printer;
  std::string outputFile;
  int copies = 1;
};

class Display {
 public:
  virtual ~Display() = default;

  // A window opened, changed, or closed. The model stays valid as long as the display keeps the
  // reference; input posted to a closed window is dropped.
  virtual void windowOpened(const WindowRef& window) = 0;
  virtual void windowChanged(const WindowRef& window) = 0;
  virtual void windowClosed(const WindowRef& window) = 0;
  // The window's accept loop has handled its input and waits for more.
  virtual void windowIdle(const WindowRef& window) { (void)window; }

  // Shows the box and returns the button the user chose (a MessageButton value).
  virtual int messageBox(const MessageRequest& request) = 0;
  // The date picker: returns the day chosen, or `day` when the user cancels (0 is no date).
  virtual long pickDate(long day, const WindowRef& owner) = 0;
  // The print dialog; blocks the calling thread until the user answers. Without a dialog of its
  // own a display prints as offered.
  virtual PrintChoice choosePrinter(const PrintRequest& request) {
    return {true, request.printer, request.outputFile, request.copies};
  }
  // Puts `text` on the system clipboard (SETCLIPBOARD); returns at once.
  virtual void setClipboard(const std::string& text) { (void)text; }
  // The standard help action: help on `keyword` (the window's help context); returns at once.
  virtual void showHelp(const std::string& keyword, const WindowRef& owner) { (void)keyword, (void)owner; }
  // The wait cursor shown (busy) or the normal cursor back; returns at once.
  virtual void setWaitCursor(bool busy) { (void)busy; }
};

// The process's display (installed by the host or by a test); nullptr when none.
Display* display();
void setDisplay(Display* display);

// SETCLIPBOARD: `text` on the clipboard of the process's display (nothing without a display).
void setClipboard(const std::string& text);
// SETCURSOR(CURSOR:Wait) while a long run works on the caller's thread; the normal cursor comes
// back when the guard ends, on every way out of the run.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The standard help action of a window's "Ayuda" button: help on the window's help context.
void showHelp(const WindowState& window, const WindowRef& model);

}  // namespace qt1cv
