// The application frame: a main window with an MDI area, whose menus start procedures on
// threads of their own; their windows open inside the frame. The standard items of the menus
// (clipboard, window arrangement, printer setup) are the display's own.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>

#include "qt_fixture.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/threads.h"

namespace qt1cv::testing {
namespace {

// A window of a procedure that the frame starts. It will not close while its code is "KEEP".
void conceptsWindow(EventLog& log) {
  // Declared before the window so that it is destroyed after it: the entry is bound to this
  // variable.
  std::string codigo;
  Window w("Conceptos");
  w.addPrompt("?Codigo:Prompt", "Código :", "?Codigo");
  w.addEntry("?Codigo", Binding(codigo, 20), "@s20");
  w.addButton("?Close", "&Salir");
  w.open();
  while (w.accept()) {
    // Logged before the event is acted on, so the log also holds the event that closes the window.
    log.add(describe(w, w.event()));
    if (w.is(EventKind::Accepted, "?Close")) w.close();
    // A request to close takes effect only if the loop answers it with close(). While the code is
    // "KEEP" it does nothing and the window stays, which in turn holds the frame open.
    if (w.is(EventKind::CloseWindow) && codigo != "KEEP") w.close();
  }
}

// The frame's events go to log and those of the started windows to childLog, so the two kinds
// never mix. Both logs belong to the test and outlive this call.
void applicationFrame(EventLog& log, EventLog& childLog) {
  Window w("Application", WindowKind::Frame);
  w.addMenu("?Archivo", "&Archivo");
  // The display acts on this item itself, and no Accepted event reaches the loop. The loop
  // likewise has no case for the clipboard and arrangement items.
  w.addItem("?PrintSetup", "&Configurar Impresora...", "?Archivo").status("Configuración de la Impresora");
  w.addSeparator("?Archivo");
  w.addItem("?Exit", "S&alir", "?Archivo").status("Finalizar la Aplicación");
  w.addMenu("?Facturacion", "Facturacion");
  w.addItem("?Conceptos", "Conceptos", "?Facturacion");
  w.addMenu("?Editar", "&Editar");
  w.addItem("?Cut", "Cor&tar", "?Editar");
  w.addItem("?Copy", "&Copiar", "?Editar");
  w.addItem("?Paste", "&Pegar", "?Editar");
  w.addMenu("?Ventana", "&Ventana").status("Crear y Organizar Ventanas");
  w.addItem("?Tile", "&Mosaico", "?Ventana");
  w.addItem("?Cascade", "&Cascada", "?Ventana");
  w.addItem("?Arrange", "&Organizar Iconos", "?Ventana");
  w.setStatusZones({0});
  w.open();
  // Alt+F11 belongs to no control; alerting it is what makes the key arrive as an AlertKey event.
  w.alert(KeyCode::AltF11);
  runLoop(w, log, [&](Window& win) {
    // The call comes back at once, so the frame's loop goes on while the window runs on its own
    // thread. The captured reference leads to the test's log, not to a local of this function.
    if (win.is(EventKind::Accepted, "?Conceptos")) startProcedure([&childLog] { conceptsWindow(childLog); }, 25000);
    if (win.is(EventKind::Accepted, "?Exit")) win.close();
  });
}

class FrameTest : public QtDisplayTest {
 protected:
  void SetUp() override {
    QtDisplayTest::SetUp();
    start([this] { applicationFrame(log_, childLog_); });
    frame_ = waitWindow("Application");
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
    // The area exists once the frame's window does, so it is looked up here once and shared by the
    // tests.
    mdi_ = frame_->findChild<QMdiArea*>();
    ASSERT_NE(mdi_, nullptr);
  }

  // Starts the concepts procedure from the menu and waits for its window inside the frame.
  qtui::WindowView* startConcepts() {
    // Waiting for one more than before lets a test call this repeatedly. The list is in order of
    // creation by default, so the new window is the last one.
    auto before = mdi_->subWindowList().size();
    EXPECT_TRUE(chooseMenu(frame_, "Facturacion", "Conceptos"));
    EXPECT_TRUE(waitUntil([&] { return mdi_->subWindowList().size() == before + 1; }));
    // The cast relies on the sub windows of this frame holding nothing but WindowViews.
    auto* view = static_cast<qtui::WindowView*>(mdi_->subWindowList().back()->widget());
    // The sub window can appear before its controls do, and the callers use the entry straight
    // away.
    EXPECT_TRUE(waitUntil([&] { return view->findChild<QLineEdit*>("?Codigo") != nullptr; }));
    return view;
  }
  QLineEdit* code(QWidget* view) { return view->findChild<QLineEdit*>("?Codigo"); }
  void typeCode(QWidget* view, const QString& text) {
    QTest::mouseClick(code(view), Qt::LeftButton);
    code(view)->selectAll();
    // Empties the entry even when text is "", where keyClicks() would type nothing and leave the
    // old code selected but in place.
    QTest::keyClick(code(view), Qt::Key_Backspace);
    QTest::keyClicks(code(view), text);
    // Leaving the entry gets it accepted, so that the procedure's codigo follows what was typed.
    QTest::keyClick(code(view), Qt::Key_Tab);
  }

  EventLog childLog_;
  qtui::WindowView* frame_ = nullptr;
  QMdiArea* mdi_ = nullptr;
};

TEST_F(FrameTest, StartedProceduresOpenInsideTheFrameEachOnItsThread) {
  qtui::WindowView* first = startConcepts();
  qtui::WindowView* second = startConcepts();
  // Two starts of the same item must give two threads, and neither may be the frame's.
  EXPECT_NE(first->model()->snapshot().thread, second->model()->snapshot().thread);
  EXPECT_NE(first->model()->snapshot().thread, frame_->model()->snapshot().thread);
  for (QMdiSubWindow* sub : mdi_->subWindowList()) EXPECT_EQ(sub->windowTitle(), "Conceptos");

  // "&Ventana" lists the open windows.
  QMenu* windows = frame_->findChild<QMenu*>("?Ventana");
  ASSERT_NE(windows, nullptr);
  // The menu is opened by clicking its title, because the list of windows is to be read from the
  // open menu.
  QTest::mouseClick(frame_->menuBar(), Qt::LeftButton, {}, frame_->menuBar()->actionGeometry(windows->menuAction()).center());
  ASSERT_TRUE(waitUntil([&] { return windows->isVisible(); }));
  QStringList listed;
  for (QAction* a : windows->actions()) listed << a->text();
  EXPECT_TRUE(listed.contains("&1 Conceptos") && listed.contains("&2 Conceptos")) << listed.join(", ").toStdString();
  // An open menu would take the input meant for the next menu choice.
  windows->close();

  ASSERT_TRUE(chooseMenu(frame_, "&Ventana", "&Mosaico"));
  QRect a = mdi_->subWindowList()[0]->geometry(), b = mdi_->subWindowList()[1]->geometry();
  EXPECT_FALSE(a.intersects(b)) << "tiled windows overlap";
  screenshot(frame_, "frame_tiled");
  ASSERT_TRUE(chooseMenu(frame_, "&Ventana", "&Cascada"));
  // Cascaded windows may overlap, unlike tiled ones, so only their corners have to differ.
  EXPECT_NE(mdi_->subWindowList()[0]->pos(), mdi_->subWindowList()[1]->pos());
  typeCode(second, "CPT-01");
  screenshot(frame_, "frame");
}

TEST_F(FrameTest, ClipboardItemsActOnTheFocusedField) {
  qtui::WindowView* first = startConcepts();
  qtui::WindowView* second = startConcepts();
  QTest::mouseClick(code(first), Qt::LeftButton);
  QTest::keyClicks(code(first), "CPT-01");
  code(first)->selectAll();
  ASSERT_TRUE(chooseMenu(frame_, "&Editar", "&Copiar"));
  EXPECT_EQ(QApplication::clipboard()->text(), "CPT-01");

  // Moves the focus to the other window, so that the paste lands there and not in the entry that
  // was copied from.
  QTest::mouseClick(code(second), Qt::LeftButton);
  ASSERT_TRUE(chooseMenu(frame_, "&Editar", "&Pegar"));
  EXPECT_EQ(code(second)->text(), "CPT-01");
  // A paste involves no typed key, yet it has to reach the model like typed text.
  EXPECT_TRUE(waitUntil([&] { return second->model()->snapshot().find("?Codigo")->text == "CPT-01"; }));

  code(first)->selectAll();
  QTest::mouseClick(code(first), Qt::LeftButton);
  // The click that brings this window to the front also drops the selection, so it is made again;
  // cutting needs one.
  code(first)->selectAll();
  ASSERT_TRUE(chooseMenu(frame_, "&Editar", "Cor&tar"));
  EXPECT_EQ(code(first)->text(), "");
  EXPECT_TRUE(waitUntil([&] { return first->model()->snapshot().find("?Codigo")->text.empty(); }));
}

TEST_F(FrameTest, AcceleratorsActInTheActiveWindowOnly) {
  qtui::WindowView* first = startConcepts();
  qtui::WindowView* second = startConcepts();
  QTest::mouseClick(code(first), Qt::LeftButton);
  // The second window was active after its start. Without this check, a failed switch would close
  // the wrong window and blur the cause.
  ASSERT_EQ(mdi_->activeSubWindow()->widget(), first);
  QTest::keyClick(code(first), Qt::Key_S, Qt::AltModifier);  // "&Salir" of both windows
  // Both windows have a button that answers to Alt+S. One window left, and that one the second,
  // shows that the key stayed in the active window.
  EXPECT_TRUE(waitUntil([&] { return mdi_->subWindowList().size() == 1; }));
  EXPECT_EQ(mdi_->subWindowList().front()->widget(), second);
}

TEST_F(FrameTest, PrinterSetupOpensThePrintDialog) {
  ASSERT_TRUE(chooseMenu(frame_, "&Archivo", "&Configurar Impresora..."));
  QPrintDialog* dialog = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (dialog = shownDialog<QPrintDialog>()) != nullptr; }));
  EXPECT_EQ(dialog->windowTitle(), "Configurar Impresora");
  dialog->reject();
  EXPECT_FALSE(log_.contains("Accepted ?PrintSetup"));  // the display's own item
}

TEST_F(FrameTest, FrameKeysAndItemsReachTheFramesProcedure) {
  QTest::keyClick(frame_, Qt::Key_F11, Qt::AltModifier);
  // The event text carries the numeric key code, so the expected string is built from the same
  // constant.
  EXPECT_TRUE(saw("AlertKey key " + std::to_string(KeyCode::AltF11)));
  ASSERT_TRUE(chooseMenu(frame_, "&Archivo", "S&alir"));
  EXPECT_TRUE(saw("Accepted ?Exit"));
  EXPECT_TRUE(waitFinished());
}

TEST_F(FrameTest, ClosingTheFrameClosesItsWindowsFirst) {
  startConcepts();
  startConcepts();
  frame_->close();
  EXPECT_TRUE(waitFinished());
  // The two windows were begun with startProcedure(), not by the fixture's start(), so the end of
  // their procedures is waited for separately.
  EXPECT_TRUE(waitUntil([] { return runningProcedures() == 0; }));
  EXPECT_TRUE(waitUntil([&] { return display_->openWindows() == 0; }));
}

TEST_F(FrameTest, AWindowThatStaysOpenKeepsTheFrameOpen) {
  qtui::WindowView* keeper = startConcepts();
  startConcepts();
  typeCode(keeper, "KEEP");
  ASSERT_TRUE(waitUntil([&] { return keeper->model()->snapshot().find("?Codigo")->text == "KEEP"; }));
  frame_->close();
  ASSERT_TRUE(waitUntil([&] { return mdi_->subWindowList().size() == 1; }));  // the other one closed
  // Idle means that the keeper has dealt with the close request and let it pass. Before that, a
  // count of two windows, the frame and the keeper, would prove nothing.
  EXPECT_TRUE(waitUntil([&] { return keeper->model()->progress().idle; }));
  EXPECT_EQ(display_->openWindows(), 2);
  // The user changes his mind, then closes the window itself: the frame stays.
  typeCode(keeper, "");
  ASSERT_TRUE(waitUntil([&] { return keeper->model()->snapshot().find("?Codigo")->text.empty(); }));
  // The code is empty again, so this request is granted. It must not revive the frame's earlier
  // request, which was refused.
  mdi_->subWindowList().front()->close();
  ASSERT_TRUE(waitUntil([&] { return mdi_->subWindowList().isEmpty(); }));
  EXPECT_EQ(display_->frame(), frame_);
  EXPECT_TRUE(frame_->isVisible());
  EXPECT_FALSE(runs_.front()->finished());
}

}  // namespace
}  // namespace qt1cv::testing
