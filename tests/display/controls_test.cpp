// The other kinds of control through the Qt display: check boxes, option boxes, drop-down lists,
// progress bars during a long run, images, status zones, popup menus of lists, hidden tabs,
// positioned controls, and what the program changes on them.
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include "display/qt/qt_text.h"
#include "qt_fixture.h"

namespace qt1cv::testing {
namespace {

// One window holding the controls under test runs its accept loop on a thread of its own, while
// the tests work its Qt widgets, found by control name, from the GUI thread. What a click does
// comes back by three ways: the event log, a snapshot of the window's model, and the widgets
// themselves. Since the two threads run side by side, the tests wait for a result instead of
// reading it right after the click. The bound values belong to the fixture and are read only once
// the procedure has finished.
struct Choices {
  int incluir = 0;
  // Equals the value of the first radio button, so that one is checked when the window opens.
  std::string orden = "C";
};

// The window binds to the caller's variables by reference, so they must outlive the thread this
// runs on.
void closingWindow(Choices& c, const std::string& logo, EventLog& log) {
  Window w("Proceso de Cierre");
  w.addString("?Titulo", Binding::computed([] { return std::string("Cierre del periodo 2024-03"); }), "@s40");
  w.addCheck("?Inactivos", "&Incluir inactivos", Binding(c.incluir));
  w.addOption("?Orden", "Orden", Binding(c.orden, 1));
  // The text of the chosen radio goes into the bound string, while the model holds its position:
  // choosing the second gives "N" in orden and 2 in the model.
  w.addRadio("?Orden:1", "Por &Código", "?Orden", "C");
  w.addRadio("?Orden:2", "Por &Nombre", "?Orden", "N");
  w.addList("?Periodo", {{"Periodo", "", "@s7", 7, Align::Left}}).drop();
  w.addPrompt("?Periodo:Prompt", "Periodo :", "?Periodo");  // after its list: the runtime links it then
  w.addProgress("?Progress", 0, 100);
  w.addImage("?Logo", logo);
  w.addList("?Lista", {{"Concepto", "", "@s20", 20, Align::Left}});
  w.addSheet("?Sheet");
  w.addTab("?Tab:1", "Uno", "?Sheet");
  // A hidden tab keeps its place, so in Qt it is still index 1.
  w.addTab("?Tab:2", "Dos", "?Sheet").hide();
  w.addGroup("?Fijo", "Posiciones");
  w.addButton("?Fijo:1", "Fijo").in("?Fijo").at(4, 12, 40, 14);
  w.addButton("?Run", "&Procesar");
  w.addButton("?Change", "&Ocultar");
  w.addButton("?Insert", "&Insertar");
  w.setStatusZones({60, 0});
  w.open();
  // The 1 is the highlighted row, counted from one: the drop list opens showing 2024-01.
  w.setPage("?Periodo", {{"2024-01"}, {"2024-02"}, {"2024-03"}}, 1, false, false);
  w.setPage("?Lista", {{"Sueldo"}, {"Horas extra"}, {"Bono"}}, 1, false, false);
  // The menu item carries the id of the button, so choosing it arrives as Accepted on ?Insert and
  // needs no handling of its own.
  w.setPopup("?Lista", {{"&Insertar", w.id("?Insert")}});
  runLoop(w, log, [&](Window& win) {
    if (win.is(EventKind::Accepted, "?Run")) {
      // Ten steps, 10 to 100, all inside the handling of one event; the last leaves the bar at
      // exactly 100, which the long run test waits for.
      for (int i = 10; i <= 100; i += 10) {
        win.setValue("?Progress", i);
        win.setStatus(1, "Procesando " + std::to_string(i));
        win.yield();
      }
      win.setStatus(1, "Terminado");
    }
    if (win.is(EventKind::Accepted, "?Change")) {
      win.hide("?Logo");
      win.disable("?Inactivos");
      // The accelerator moves with the ampersand, from Alt+P to Alt+R.
      win.setText("?Run", "&Reprocesar");
    }
  });
}

class ControlsTest : public QtDisplayTest {
 protected:
  // The logo must be on disk before the procedure starts, because the window is given its path.
  // The wait for activation comes last, as the tests send keys to the window.
  void SetUp() override {
    QtDisplayTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    QImage logo(48, 48, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    logoPath_ = folder_.filePath("logo.png").toStdString();
    ASSERT_TRUE(logo.save(QString::fromStdString(logoPath_)));
    start([this] { closingWindow(choices_, logoPath_, log_); });
    window_ = waitWindow("Proceso de Cierre");
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  }
  // The reference points into snapshot_, which the next call overwrites, so use it before asking
  // again. The control must exist: the result of find is dereferenced unchecked.
  const ControlState& model(const std::string& control) {
    snapshot_ = window_->model()->snapshot();
    return *snapshot_.find(control);
  }
  // Zones count from zero and are found by object name, such as "status1" for the second.
  QLabel* zone(int n) { return window_->statusBar()->findChild<QLabel*>(QString("status%1").arg(n)); }

  QTemporaryDir folder_;
  std::string logoPath_;
  Choices choices_;
  qtui::WindowView* window_ = nullptr;
  WindowState snapshot_;
};

TEST_F(ControlsTest, ChecksOptionsAndDropListsSetTheirValues) {
  auto* check = child<QCheckBox>(window_, "?Inactivos");
  QTest::mouseClick(check, Qt::LeftButton);
  EXPECT_TRUE(saw("Accepted ?Inactivos"));
  // The log line alone does not show that the model has the new value, so this is waited for
  // separately.
  EXPECT_TRUE(waitUntil([&] { return model("?Inactivos").value == 1; }));
  EXPECT_TRUE(check->isChecked());

  EXPECT_TRUE(child<QRadioButton>(window_, "?Orden:1")->isChecked());
  auto* byName = child<QRadioButton>(window_, "?Orden:2");
  QTest::mouseClick(byName, Qt::LeftButton, {}, QPoint(8, byName->height() / 2));  // on its button
  EXPECT_TRUE(saw("Accepted ?Orden"));
  EXPECT_TRUE(waitUntil([&] { return model("?Orden").value == 2; }));

  auto* periods = child<QComboBox>(window_, "?Periodo");
  ASSERT_EQ(periods->count(), 3);
  EXPECT_EQ(periods->currentText(), "2024-01");
  QTest::mouseClick(periods, Qt::LeftButton);
  // One step down from the highlighted first row gives row 2, 2024-02.
  QTest::keyClick(periods, Qt::Key_Down);
  EXPECT_TRUE(saw("NewSelection ?Periodo row 2"));
  screenshot(window_, "controls");
  QTest::keyClick(window_, Qt::Key_Escape);
  // The procedure's thread writes choices_, so it must have ended before the values are compared.
  ASSERT_TRUE(waitFinished());
  EXPECT_EQ(choices_.incluir, 1);
  EXPECT_EQ(choices_.orden, "N");
}

TEST_F(ControlsTest, LongRunShowsItsProgressAndStatus) {
  EXPECT_EQ(child<QProgressBar>(window_, "?Progress")->value(), 0);
  EXPECT_EQ(child<QLabel>(window_, "?Titulo")->text(), "Cierre del periodo 2024-03");
  QTest::mouseClick(child<QPushButton>(window_, "?Run"), Qt::LeftButton);
  EXPECT_TRUE(waitUntil([&] { return child<QProgressBar>(window_, "?Progress")->value() == 100; }));
  EXPECT_TRUE(waitUntil([&] { return zone(1)->text() == "Terminado"; }));
  // The first zone was declared 60 wide in dialog units, so the expected pixels come from the same
  // conversion the display offers.
  EXPECT_EQ(zone(0)->width(), qtui::dialogUnitsX(60));
}

TEST_F(ControlsTest, WhatTheProgramHidesDisablesAndRelabelsShowsSo) {
  auto* logo = child<QLabel>(window_, "?Logo");
  ASSERT_FALSE(logo->pixmap().isNull());
  EXPECT_EQ(logo->pixmap().size(), QSize(48, 48));
  EXPECT_TRUE(logo->isVisible());
  QTest::mouseClick(child<QPushButton>(window_, "?Change"), Qt::LeftButton);
  // The program's three changes reach the display one after another: each is waited for.
  EXPECT_TRUE(waitUntil([&] { return !logo->isVisible(); }));
  EXPECT_TRUE(waitUntil([&] { return !child<QCheckBox>(window_, "?Inactivos")->isEnabled(); }));
  EXPECT_TRUE(waitUntil([&] { return child<QPushButton>(window_, "?Run")->text() == "&Reprocesar"; }));
  EXPECT_EQ(child<QPushButton>(window_, "?Run")->text(), "&Reprocesar");
  QTest::keyClick(window_, Qt::Key_R, Qt::AltModifier);  // the new accelerator
  EXPECT_TRUE(saw("Accepted ?Run"));
}

TEST_F(ControlsTest, PopupMenuOfAListPressesItsButton) {
  auto* table = child<QWidget>(window_, "?Lista")->findChild<QTableView*>();
  // Qt counts rows from zero and the runtime from one: index 1 is row 2, "Horas extra". The
  // rectangle is in viewport coordinates, which is why the event goes to the viewport.
  QPoint row2 = table->visualRect(table->model()->index(1, 0)).center();
  QContextMenuEvent right(QContextMenuEvent::Mouse, row2, table->viewport()->mapToGlobal(row2));
  QApplication::sendEvent(table->viewport(), &right);
  // The right click first moves the highlight to the row under the pointer, so the menu's button
  // acts on that row.
  EXPECT_TRUE(saw("NewSelection ?Lista row 2"));
  QMenu* popup = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
  ASSERT_EQ(popup->actions().size(), 1);
  // Clicks the middle of the item's own rectangle, so the choice goes through the menu's mouse
  // handling.
  QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(popup->actions().front()).center());
  EXPECT_TRUE(saw("Accepted ?Insert"));
}

TEST_F(ControlsTest, HiddenTabsAndPositionedControls) {
  auto* sheet = child<QTabWidget>(window_, "?Sheet");
  EXPECT_TRUE(sheet->isTabVisible(0));
  EXPECT_FALSE(sheet->isTabVisible(1));
  auto* fixed = child<QPushButton>(window_, "?Fijo:1");
  // A widget's geometry is relative to its parent, here the group, so the declared position
  // converts directly with no offset added.
  EXPECT_EQ(fixed->geometry(), qtui::dialogRect(Rect{4, 12, 40, 14}));
  EXPECT_EQ(fixed->parentWidget(), child<QGroupBox>(window_, "?Fijo"));
  // A prompt after its field still sits on the field's row.
  EXPECT_EQ(child<QLabel>(window_, "?Periodo:Prompt")->geometry().center().y(),
            child<QComboBox>(window_, "?Periodo")->geometry().center().y());
}

}  // namespace
}  // namespace qt1cv::testing
