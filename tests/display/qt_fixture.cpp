/*
 * Runs window procedures on threads of their own while the test thread owns the Qt widgets and
 * plays the user. start() wraps a procedure in a ProcedureRun, waitUntil keeps the GUI served
 * until a condition holds, and runLoop records in the EventLog what a procedure saw. An exception
 * in a procedure is kept as text and becomes a test failure in TearDown. A derived fixture calls
 * the base SetUp before it starts a procedure, since that makes the display, and the base TearDown
 * before it removes data that procedures may still use.
 */
#include "qt_fixture.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

#include "platform/datamodule/demo_data.h"
#include "platform/framework/krf.h"
#include "runtime/data/database.h"
#include "runtime/ui/threads.h"

namespace qt1cv::testing {

namespace {

// The test program's QApplication: offscreen unless the caller chose a platform, with a private
// runtime folder.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    runtimeDir_ = std::make_unique<QTemporaryDir>();
    // Both variables are set before the QApplication is made, because Qt reads them as it starts.
    // The final 1 replaces an existing value, while the 0 on the next call keeps it.
    setenv("XDG_RUNTIME_DIR", runtimeDir_->path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override {
    // The application goes before the runtime folder it may still be using.
    app_.reset();
    runtimeDir_.reset();
  }

 private:
  // QApplication keeps references to argc and argv, so they are members declared before app_ and
  // outlive it.
  int argc_ = 1;
  char name_[16] = "display_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QTemporaryDir> runtimeDir_;
  std::unique_ptr<QApplication> app_;
};

// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// object and deletes it.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// These names begin the log lines, so tests that search the log depend on their exact spelling.
const char* kindName(EventKind kind) {
  switch (kind) {
    case EventKind::None: return "None";
    case EventKind::OpenWindow: return "OpenWindow";
    case EventKind::CloseWindow: return "CloseWindow";
    case EventKind::Accepted: return "Accepted";
    case EventKind::Selected: return "Selected";
    case EventKind::NewSelection: return "NewSelection";
    case EventKind::PreAlertKey: return "PreAlertKey";
    case EventKind::AlertKey: return "AlertKey";
    case EventKind::Timer: return "Timer";
    case EventKind::MouseDown: return "MouseDown";
    case EventKind::MouseUp: return "MouseUp";
    case EventKind::MouseIn: return "MouseIn";
    case EventKind::MouseOut: return "MouseOut";
    case EventKind::MouseMove: return "MouseMove";
    case EventKind::ScrollUp: return "ScrollUp";
    case EventKind::ScrollDown: return "ScrollDown";
    case EventKind::PageUp: return "PageUp";
    case EventKind::PageDown: return "PageDown";
    case EventKind::ScrollTop: return "ScrollTop";
    case EventKind::ScrollBottom: return "ScrollBottom";
    case EventKind::Locate: return "Locate";
    case EventKind::Sized: return "Sized";
    case EventKind::Completed: return "Completed";
    case EventKind::User: return "User";
  }
  return "?";
}

}  // namespace

void EventLog::add(const std::string& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

// Compares whole lines: "AlertKey" does not find "AlertKey key 1146".
bool EventLog::contains(const std::string& line) const {
  std::lock_guard lock(mutex_);
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

std::vector<std::string> EventLog::lines() const {
  // Returns a copy made under the lock, so callers such as text() can walk it while procedures go
  // on adding lines.
  std::lock_guard lock(mutex_);
  return lines_;
}

std::string EventLog::text() const {
  std::ostringstream out;
  for (const auto& line : lines()) out << "  " << line << "\n";
  return out.str();
}

std::string describe(const Window& window, const Event& event) {
  std::string line = kindName(event.kind);
  if (event.field) line += " " + window.name(event.field);
  if (event.kind == EventKind::NewSelection) line += " row " + std::to_string(event.row);
  if (event.kind == EventKind::AlertKey || event.kind == EventKind::PreAlertKey)
    line += " key " + std::to_string(event.key);
  if (event.kind == EventKind::Locate) line += " " + event.text;
  return line;
}

void runLoop(Window& window, EventLog& log, const std::function<void(Window&)>& handle) {
  while (window.accept()) {
    // Logged before the handler runs, so the event is on record even if the handler throws or
    // closes the window.
    log.add(describe(window, window.event()));
    if (handle) handle(window);
    // The handler may have closed the window already, hence the isOpen() check first.
    if (window.isOpen() && window.is(EventKind::CloseWindow)) window.close();
  }
}

ProcedureRun::ProcedureRun(std::function<void()> procedure) {
  // The thread shares ownership of the state and does not capture this, because the destructor may
  // detach it and leave it running after the ProcedureRun is gone.
  thread_ = std::thread([state = state_, procedure = std::move(procedure)] {
    // An exception that left the thread function would terminate the whole test program.
    try {
      procedure();
    } catch (const std::exception& e) {
      std::lock_guard lock(state->mutex);
      state->failure = e.what();
    }
    // Set last, so whoever sees finished as true also finds the failure text complete.
    state->finished = true;
  });
}

ProcedureRun::~ProcedureRun() {
  // A finished thread has nothing left to do but return, so the join does not hold up the test.
  if (finished()) thread_.join();
  else thread_.detach();  // the test failed already; do not hang the program
}

std::string ProcedureRun::failure() const {
  std::lock_guard lock(state_->mutex);
  return state_->failure;
}

void typeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    // Beyond ASCII the key code is the upper-case letter's code point, and the text keeps the
    // letter as typed: "ñ" is sent as key 0xD1 with the text "ñ".
    if (c.unicode() < 0x80) QTest::keyClick(widget, c.toLatin1());
    else QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::NoModifier);
  }
}

bool chooseMenu(QWidget* window, const QString& menu, const QString& item) {
  // Direct children only, so that the menu bar of a window nested inside this one is not taken by
  // mistake.
  auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (!bar) return false;
  for (QAction* heading : bar->actions()) {
    if (heading->text() != menu || !heading->menu()) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(heading).center());
    QMenu* popup = heading->menu();
    if (!waitUntil([&] { return popup->isVisible(); })) return false;
    for (QAction* entry : popup->actions())
      if (entry->text() == item) {
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(entry).center());
        if (!waitUntil([&] { return !popup->isVisible(); })) return false;
        // Offscreen there is no window manager to hand the activation back from the popup.
        if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
          window->activateWindow();
          return QTest::qWaitForWindowActive(window);
        }
        return true;
      }
    // The item was not found; a popup left open would go on taking the mouse and keyboard input.
    popup->close();
    return false;
  }
  return false;
}

// The condition is checked on the calling thread between rounds of event processing, so it may
// read widgets directly.
bool waitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

std::string screenshot(QWidget* widget, const std::string& name) {
  QDir folder(QCoreApplication::applicationDirPath() + "/../screenshots");
  folder.mkpath(".");
  QString path = folder.absoluteFilePath(QString::fromStdString(name) + ".png");
  EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
  return path.toStdString();
}

void QtDisplayTest::SetUp() { display_ = std::make_unique<QtDisplay>(); }

void QtDisplayTest::TearDown() {
  display_->windUp(
      [this] {
        // runs_ knows only the threads made by start(), so the runtime's own count of procedures
        // is asked as well.
        return runningProcedures() == 0 &&
               std::all_of(runs_.begin(), runs_.end(), [](const auto& run) { return run->finished(); });
      },
      std::chrono::seconds(5));
  EXPECT_EQ(runningProcedures(), 0) << "a started procedure did not end";
  for (const auto& run : runs_) {
    EXPECT_TRUE(run->finished()) << "a procedure did not end";
    EXPECT_EQ(run->failure(), "");
  }
  // Finished threads are joined here, before the display they worked with is destroyed.
  runs_.clear();
  display_.reset();
}

void QtDisplayTest::start(std::function<void()> procedure) {
  runs_.push_back(std::make_unique<ProcedureRun>(std::move(procedure)));
}

qtui::WindowView* QtDisplayTest::waitWindow(const std::string& caption) {
  qtui::WindowView* view = nullptr;
  waitUntil([&] {
    view = static_cast<qtui::WindowView*>(display_->window(caption));
    return view && view->isVisible();
  });
  // A fatal assertion needs a function that returns void, so this one only records the failure and
  // callers must check for null.
  EXPECT_NE(view, nullptr) << "no window \"" << caption << "\"; the procedures saw:\n" << log_.text();
  return view;
}

bool QtDisplayTest::waitFinished() {
  return waitUntil([this] {
    return std::all_of(runs_.begin(), runs_.end(), [](const auto& run) { return run->finished(); });
  });
}

::testing::AssertionResult QtDisplayTest::saw(const std::string& line) {
  // A line logged before the call counts too, so this does not prove that the event happened after
  // the latest action.
  if (waitUntil([&] { return log_.contains(line); })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the procedure never saw \"" << line << "\"; it saw:\n" << log_.text();
}

void DemoDisplayTest::SetUp() {
  QtDisplayTest::SetUp();
  folder_ = std::filesystem::temp_directory_path() / ("qt1cv-demo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder_);
  Database::configure({DatabaseConfig::Kind::SQLite, (folder_ / "data.db").string()});
  ASSERT_TRUE(krf::signOn().accepted);
  krf::installFrameworkServices();
  loadDemoData();
}

void DemoDisplayTest::TearDown() {
  // Procedures are wound up first; then this thread's connection is closed, and only then is the
  // folder with the database file removed.
  QtDisplayTest::TearDown();
  Database::closeThreadConnection();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

}  // namespace qt1cv::testing
