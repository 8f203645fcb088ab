// The host's entry point: runWithQtDisplay serves the GUI while the procedure runs on a thread of
// its own, and ends cleanly when the procedure returns. The test acts as the user from timers
// inside the event loop that runWithQtDisplay runs.
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "qt_fixture.h"
#include "runtime/ui/threads.h"

namespace qt1cv::testing {
namespace {

// Polls for up to ten seconds and returns null without recording a failure, so the caller asserts.
// If several windows share the caption, the last one in Qt's list is returned.
QWidget* shownWindow(const QString& caption) {
  QWidget* found = nullptr;
  waitUntil([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == caption) found = w;
    return found != nullptr;
  });
  return found;
}

// Opens a window with one button and stays in its loop until it closes. The caller's handler sees
// each event before the button is dealt with, and runLoop takes care of CloseWindow.
void plainWindow(const std::string& caption, EventLog& log, std::function<void(Window&)> handle = {}) {
  Window w(caption);
  w.addButton("?Close", "&Salir");
  w.open();
  runLoop(w, log, [&](Window& win) {
    if (handle) handle(win);
    if (win.is(EventKind::Accepted, "?Close")) win.close();
  });
}

// Plays both sides of a run: `procedure` goes to the host entry point, and `user` acts on the GUI
// thread. Returns the exit code of the run.
int run(std::function<void()> procedure, std::function<void()> user) {
  int argc = 1;
  char name[] = "display_tests";
  char* argv[] = {name, nullptr};
  // Queued before the run begins, so it fires once the event loop is turning.
  QTimer::singleShot(0, [user] {
    user();
    // An ASSERT in `user` leaves only that function. Closing the windows lets the procedures
    // return, and with them the run.
    if (::testing::Test::HasFatalFailure())  // the test could not act: do not leave the run waiting
      for (QWidget* w : QApplication::topLevelWidgets()) w->close();
  });
  return runWithQtDisplay(argc, argv, std::move(procedure));
}

TEST(RunWithQtDisplayTest, ClosingTheFrameEndsTheRunCleanly) {
  EventLog log;
  bool closedFrame = false;
  int code = run(
      [&] {
        Window w("Application", WindowKind::Frame);
        w.addMenu("?Facturacion", "Facturacion");
        w.addItem("?Conceptos", "Conceptos", "?Facturacion");
        w.open();
        runLoop(w, log, [&](Window& win) {
          if (win.is(EventKind::Accepted, "?Conceptos")) startProcedure([&log] { plainWindow("Conceptos", log); }, 25000);
        });
      },
      [&] {
        auto* frame = qobject_cast<QMainWindow*>(shownWindow("Application"));
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        ASSERT_TRUE(chooseMenu(frame, "Facturacion", "Conceptos"));
        auto* mdi = frame->findChild<QMdiArea*>();
        // The child must be inside the frame before the frame is closed, or the run would end
        // without a second procedure to wind up.
        ASSERT_TRUE(waitUntil([&] { return mdi->subWindowList().size() == 1; }));
        frame->close();
        // Reached only if every assertion above held, which shows that the close came from here.
        closedFrame = true;
      });
  EXPECT_TRUE(closedFrame);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(runningProcedures(), 0);
  EXPECT_EQ(display(), nullptr);
  EXPECT_TRUE(log.contains("CloseWindow")) << log.text();
}

TEST(RunWithQtDisplayTest, WindowsLeftOpenByOtherThreadsAreClosedAtTheEnd) {
  EventLog log;
  int code = run(
      [&] {
        plainWindow("Principal", log, [&](Window& win) {
          // Started from the first window's own loop, so both procedures are running at the same
          // time.
          if (win.is(EventKind::OpenWindow)) startProcedure([&log] { plainWindow("Hijo", log); }, 25000);
        });
      },
      [&] {
        // Waits for the child first; closing "Principal" earlier could end the run before "Hijo"
        // was open.
        ASSERT_NE(shownWindow("Hijo"), nullptr);
        QWidget* main = shownWindow("Principal");
        ASSERT_NE(main, nullptr);
        main->close();  // the close box: the procedure returns while "Hijo" is still open
      });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(runningProcedures(), 0);
}

TEST(RunWithQtDisplayTest, AProcedureThatThrowsIsReportedAndEndsTheRunWithOne) {
  QString shown;
  int code = run([] { throw std::runtime_error("No se encuentra el archivo CNV"); },
                 [&] {
                   QMessageBox* box = nullptr;
                   ASSERT_TRUE(waitUntil([&] { return (box = shownDialog<QMessageBox>()) != nullptr; }));
                   // The text is copied before the click, since the box may be gone afterwards.
                   shown = box->text();
                   box->buttons().front()->click();
                 });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(shown.contains("No se encuentra el archivo CNV")) << shown.toStdString();
}

}  // namespace
}  // namespace qt1cv::testing
