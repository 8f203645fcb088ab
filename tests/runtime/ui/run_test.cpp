// Long runs and threads: the event pump and progress text, procedures started on threads of
// their own, and the stop dialog ending only the current procedure.
#include <gtest/gtest.h>

#include "runtime/ui/event_pump.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/threads.h"
#include "ui_fixture.h"

namespace qt1cv::uitest {
namespace {

using Lines = std::vector<std::string>;

// The windows run on threads started through TestDisplay while the test thread presses buttons and
// reads text. Data that a window collects is read after the join, when its thread can no longer
// write to it.
class RunTest : public UiTest {};

// A process window whose "?Start" works through 250 rows, pumping events, and shows progress.
struct ProcessWindow {
  std::vector<std::uint64_t> pumpsSeen;  // the window's pump count after each row
  void run() {
    struct Manager : WindowManager {
      Manager(Window& w, ProcessWindow& p) : WindowManager(w, "Qt1cv:WndDup"), process(p) {}
      ProcessWindow& process;
      Level TakeAccepted() override {
        Level l = WindowManager::TakeAccepted();
        // The base class has already handled the click, so any other button simply returns its
        // answer; "?Close" ends the window that way.
        if (!accepted("?Start")) return l;
        ProgressLine line(window(), "?LOC:DSCPRC");
        line.set("Un momento por favor..... Duplicando Calendarios");
        EventPump pump;
        for (int row = 1; row <= 250; ++row) {
          pump.row();
          // The count is noted after the pump has seen the row, so a pump at row 100 already shows
          // in the entry for row 100, at index 99.
          process.pumpsSeen.push_back(window().model()->progress().yields);
        }
        return l;
      }
    };
    // The text is declared before the window because the window's string is bound to it and must
    // not outlive it. The binding is 40 characters wide, which is where the progress text is cut.
    std::string dscprc;
    Window w("Duplicacion");
    w.addString("?LOC:DSCPRC", Binding(dscprc, 40), "@s40");
    w.addButton("?Start", "Iniciar");
    w.addButton("?Close", "Salir");
    Manager m(w, *this);
    m.AddItem("?Close", RequestCancelled);
    runProcedure(m);
  }
};

TEST_P(RunTest, TheEventPumpRunsAfterRows100And200AndProgressIsCutToItsField) {
  TestDisplay ui;
  ProcessWindow process;
  auto run = ui.start([&] { process.run(); });
  auto w = ui.waitWindow("Duplicacion");
  w.press("?Start");
  EXPECT_EQ(w.text("?LOC:DSCPRC"), "Un momento por favor..... Duplicando Cal");
  w.press("?Close");
  run.join();
  ASSERT_EQ(process.pumpsSeen.size(), 250u);
  std::uint64_t base = process.pumpsSeen.front();
  std::vector<int> pumpedAfter;
  // A row counts as pumped when its count differs from the row before. Index 0 has no row before
  // and is compared with itself, so it is never listed; index 99 differing from 98 gives row 100.
  for (std::size_t i = 0; i < 250; ++i)
    if (process.pumpsSeen[i] != (i ? process.pumpsSeen[i - 1] : base)) pumpedAfter.push_back(static_cast<int>(i) + 1);
  EXPECT_EQ(pumpedAfter, (std::vector<int>{100, 200}));
}

// The frame: "Facturacion" > "Convenios" starts the agreement browse on a thread of its own.
void frame() {
  struct Manager : WindowManager {
    using WindowManager::WindowManager;
    // Handles the menu item before the base class. startProcedure returns while the browse runs on
    // its own thread, so the frame stays usable and the same item can start a second browse.
    Level TakeAccepted() override {
      if (accepted("?Convenios")) {
        GlobalRequest = SelectRecord;  // left over on the frame's thread; the new thread starts afresh
        startProcedure(BrwAGR, 25000);
      }
      return WindowManager::TakeAccepted();
    }
  };
  Window w("Application", WindowKind::Frame);
  w.addMenu("?Facturacion", "Facturacion");
  w.addItem("?Convenios", "Convenios", "?Facturacion");
  w.addSeparator("?Facturacion");
  w.addItem("?Exit", "S&alir", "?Facturacion");
  Manager m(w, "Qt1cv:frame");
  m.setFrame();
  m.AddItem("?Exit", RequestCancelled);
  runProcedure(m);
}

TEST_P(RunTest, TwoBrowsesOnTwoThreadsKeepTheirOwnBuffersAndRequests) {
  addAgreement("A1", "Alfa");
  addAgreement("B2", "Beta");
  addAgreement("C3", "Gamma");
  TestDisplay ui;
  auto run = ui.start(frame);
  auto app = ui.waitWindow("Application");
  EXPECT_EQ(app.menuItems("Facturacion"), (Lines{"Convenios", "S&alir"}));
  app.menu("Facturacion", "Convenios");
  // The first browse must be up before the second is started.
  ui.waitWindow("Convenios de Facturacion");
  app.menu("Facturacion", "Convenios");
  auto lists = ui.waitWindows("Convenios de Facturacion", 2);
  EXPECT_NE(lists[0].state().thread, lists[1].state().thread);
  // The frame left SelectRecord in its own GlobalRequest. Select is hidden in both lists, so
  // neither thread took over that request.
  for (auto& l : lists) EXPECT_TRUE(l.hidden("?Select:2"));
  // Both rows are chosen before either record is opened. With a shared buffer the second choice
  // would overwrite the first, and both windows would show C3.
  lists[0].chooseRow("?Browse:1", 1);
  lists[1].chooseRow("?Browse:1", 3);
  const char* expected[] = {"A1", "C3"};
  for (int i : {0, 1}) {
    lists[i].press("?Button7");
    auto hub = ui.waitWindow("Datos del Convenio");
    EXPECT_EQ(hub.text("?AGR:CODE"), expected[i]);
    hub.press("?Close");
  }
  for (auto& l : lists) l.press("?Close");
  app.menu("Facturacion", "Salir");
  run.join();
  // The join covers the frame's thread alone; the threads of the two browses are waited for here,
  // for five seconds at most.
  EXPECT_TRUE(waitForProcedures(std::chrono::seconds(5)));
}

// "?Run" runs a procedure whose "?Fail" raises the stop dialog; the caller shows what it got.
void stopCaller() {
  auto failing = [] {
    struct Manager : WindowManager {
      using WindowManager::WindowManager;
      Level TakeAccepted() override {
        Level l = WindowManager::TakeAccepted();
        if (accepted("?Fail")) {
          // The bar in the text starts a new line in the dialog. The call comes back only if the
          // user chooses to go on, so "siguio" in the status zone shows that the procedure
          // continued.
          defaultErrorManager().stop("Error de prueba|  CNV no responde");
          window().setStatus(0, "siguio");
        }
        return l;
      }
    };
    Window w("Con Error");
    w.addButton("?Fail", "Fallar");
    w.addButton("?Close", "Salir");
    w.setStatusZones({20});
    Manager m(w, "Qt1cv:ConError");
    // The file is added so that the procedure has something open when it is ended; the caller's
    // open count then tells whether it was closed again.
    m.addFile(RelateAGR);
    m.AddItem("?Close", RequestCancelled);
    runProcedure(m);
  };
  struct Manager : WindowManager {
    Manager(Window& w, std::function<void()> p) : WindowManager(w, "Qt1cv:Caller"), procedure(std::move(p)) {}
    std::function<void()> procedure;
    Level TakeAccepted() override {
      Level l = WindowManager::TakeAccepted();
      if (accepted("?Run")) {
        // The call returns here even when the procedure was ended from the dialog, so the caller
        // goes on and can show the open count and the response.
        procedure();
        window().setStatus(0, "open " + std::to_string(AccessAGR.openCount()) + " response " +
                                  std::to_string(GlobalResponse));
      }
      return l;
    }
  };
  Window w("Llamador");
  w.addButton("?Run", "Ejecutar");
  w.addButton("?Close", "Salir");
  w.setStatusZones({40});
  Manager m(w, failing);
  m.AddItem("?Close", RequestCancelled);
  runProcedure(m);
}

TEST_P(RunTest, TheStopDialogGoesOnOrEndsOnlyTheCurrentProcedure) {
  TestDisplay ui;
  auto run = ui.start(stopCaller);
  auto caller = ui.waitWindow("Llamador");
  caller.press("?Run");
  auto failing = ui.waitWindow("Con Error");

  failing.press("?Fail");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.lines(), (Lines{"Error de prueba", "  CNV no responde"}));
  EXPECT_EQ(box.icon(), Icon::Stop);
  EXPECT_EQ(box.buttons(), (std::vector<int>{MessageButton::Abort, MessageButton::Ignore}));
  box.answer(MessageButton::Ignore);
  EXPECT_EQ(failing.status(0), "siguio");

  failing.press("?Fail");
  ui.waitMessage().answer(MessageButton::Abort);
  // Ending the procedure closes its own window and leaves the caller's open. "open 0" means that
  // the agreement file was closed on the way out.
  EXPECT_FALSE(failing.isOpen());
  EXPECT_TRUE(caller.isOpen());
  EXPECT_EQ(caller.status(0), "open 0 response 2");
  caller.press("?Close");
  run.join();
}

INSTANTIATE_TEST_SUITE_P(Db, RunTest, ::testing::Values(DbKind::SQLite), dbTestName);

}  // namespace
}  // namespace qt1cv::uitest
