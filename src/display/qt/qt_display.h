// The desktop display: every window model of the runtime as a Qt 6 window. The application
// frame is a main window with an MDI area; windows of the procedures that run on other threads
// while a frame is open are its MDI children, the others are windows of their own.
//
// The display owns the GUI thread. Procedure threads only call the Display interface, which
// hands the work to the GUI thread and returns at once (message boxes and the date picker wait
// for the user's answer); the widgets post the user's actions to the window models.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/ui/display.h"

class QWidget;

namespace qt1cv {

class QtDisplay : public Display {
 public:
  // Made on the GUI thread once the QApplication exists. Installs itself as the process's
  // display, and the error manager's dialogs as its message boxes.
  QtDisplay();
  ~QtDisplay() override;
  QtDisplay(const QtDisplay&) = delete;
  QtDisplay& operator=(const QtDisplay&) = delete;

  // Display: any thread.
  void windowOpened(const WindowRef& window) override;
  void windowChanged(const WindowRef& window) override;
  void windowClosed(const WindowRef& window) override;
  void windowIdle(const WindowRef& window) override;
  int messageBox(const MessageRequest& request) override;
  long pickDate(long day, const WindowRef& owner) override;
  PrintChoice choosePrinter(const PrintRequest& request) override;
  void setClipboard(const std::string& text) override;
  void setWaitCursor(bool busy) override;

  // GUI thread only.
  QWidget* window(const std::string& caption) const;  // the newest open window with this caption
  QWidget* frame() const;                             // the application frame, nullptr when none
  int openWindows() const;
  // Ends a run: posts Close to every open window that waits for input and answers every
  // message box (Cancel when offered, else its default button), serving events meanwhile,
  // until `done` holds or `timeout` has passed. Returns `done()`.
  bool windUp(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  // Lets go of the widgets while threads may still call: from now on windows are not shown and
  // message boxes answer as in windUp.
  void detach();

 private:
  class Gui;
  bool toGui(std::function<void()> work);
  bool onGuiThread();
  void scheduleRefresh(const WindowRef& window);
  void refreshPending();

  std::mutex mutex_;
  std::unique_ptr<Gui> gui_;
  std::map<int, WindowRef> pending_;  // windows to show again
  Display* previous_;
};

// Runs `procedure` on a procedure thread under the Qt display: makes the QApplication on the
// calling (main) thread unless one exists, installs the display, serves the GUI until the
// procedure returns, then closes what is still open and waits for the other procedure threads.
// Returns 0, or 1 when the procedure ended with an exception.
int runWithQtDisplay(int& argc, char** argv, std::function<void()> procedure);

}  // namespace qt1cv
