// Test support for the Qt display: one QApplication per test program (offscreen), a display
// per test, procedures run on threads of their own, an event log the procedures write and the
// tests read, waits that serve the GUI meanwhile, and screenshots into <build>/screenshots.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display/qt/qt_display.h"
#include "display/qt/window_view.h"
#include "runtime/ui/window.h"

namespace qt1cv::testing {

// What the procedures saw, one line per event: "Accepted ?Insert:3", "NewSelection ?Browse:1 row 3",
// "AlertKey key 1146" (a window event names no control).
class EventLog {
 public:
  void add(const std::string& line);
  bool contains(const std::string& line) const;
  std::vector<std::string> lines() const;
  std::string text() const;  // for failure messages

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

std::string describe(const Window& window, const Event& event);

// Runs the accept loop of an open window: each event goes to the log, then to `handle`;
// CloseWindow closes the window.
void runLoop(Window& window, EventLog& log, const std::function<void(Window&)>& handle = {});

class ProcedureRun {
 public:
  explicit ProcedureRun(std::function<void()> procedure);
  ~ProcedureRun();
  bool finished() const { return state_->finished; }
  std::string failure() const;

 private:
  struct State {
    std::atomic<bool> finished{false};
    std::mutex mutex;
    std::string failure;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::thread thread_;
};

// Types `text` into `widget` key by key, letters beyond ASCII ("ñ", "ó") too.
void typeText(QWidget* widget, const QString& text);

// Chooses a menu item with the mouse, as the user does: the menu on the bar, then the item.
// Texts as the model has them ("&Editar", "&Copiar"); true when the item was there.
bool chooseMenu(QWidget* window, const QString& menu, const QString& item);
// The newest visible top-level widget of type W (a message box, a dialog), or nullptr.
template <typename W>
W* shownDialog() {
  W* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<W*>(w); d && d->isVisible()) found = d;
  return found;
}

// Serves the GUI until `done` holds; false after ten seconds.
bool waitUntil(const std::function<bool()>& done);

// The PNG of a widget as it is shown now, written to <build>/screenshots/<name>.png.
std::string screenshot(QWidget* widget, const std::string& name);

class QtDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts a procedure on a thread of its own; the test ends it (closing its windows) at the end.
  void start(std::function<void()> procedure);
  // Waits for a shown window with this caption and returns its view.
  qtui::WindowView* waitWindow(const std::string& caption);
  // Waits until the procedure thread has returned (after the test closed its windows).
  bool waitFinished();

  template <typename W>
  W* child(QWidget* window, const std::string& name) {
    return window->findChild<W*>(QString::fromStdString(name));
  }
  // Waits for the log line.
  ::testing::AssertionResult saw(const std::string& line);

  EventLog log_;
  std::unique_ptr<QtDisplay> display_;
  std::vector<std::unique_ptr<ProcedureRun>> runs_;
};

// A display test over the demo data, in a database of the test's own (SQLite, in a folder that
// goes with the test), with the administrator signed on and the framework's services installed.
class DemoDisplayTest : public QtDisplayTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path folder_;
};

}  // namespace qt1cv::testing
