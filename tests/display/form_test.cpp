// A form with three tabs of prompts and entries, a lookup window opened from a button of the
// form on the form's thread, and the date picker, worked through the Qt display.
#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include "display/qt/dialogs.h"
#include "qt_fixture.h"
#include "runtime/core/date.h"
#include "runtime/core/picture.h"
#include "runtime/ui/display.h"

namespace qt1cv::testing {
namespace {

// A procedure thread runs agreementForm(), which binds one Agreement to entries on three tabs,
// while the tests click and type on the GUI thread. Accepted events drive the form's loop, which
// relabels a prompt, moves the focus, runs the policy lookup nested on the same thread, or asks
// the display for a date. The log, the model and the widgets follow the input with a delay, so the
// tests wait on them. The Agreement itself is compared only after the procedure has ended. Its
// starting values are what the first test expects to see.
struct Agreement {
  std::string convenio, nroContrato, descripcion, politica = "OLQCV", interventor, estado = "C", oculto;
  std::string observaciones, transaccion;
  // A date of 0 shows as an empty entry, and openEndDate() shows as 31.12.9999 under the picture
  // "@d6.".
  long fechaIni = 0, fechaFin = openEndDate(), plazo = 30;
  double valor = 1234.5;
};

// Each row is a code and its description. The lookup test picks the second row, so the order
// matters: index 1 must stay "PLT02".
const std::vector<std::vector<std::string>> kPolicies = {
    {"OLQCV", "Liquidación de convenios"}, {"PLT02", "Facturación mensual"}, {"CIRCV", "Tesorería"}};

// The policy lookup: a select list on the caller's thread that returns the chosen code.
std::string selectPolicy(EventLog& log) {
  Window w("Seleccion de Politicas");
  w.addList("?Browse:1", {{"Código", "", "@s8", 8, Align::Left}, {"Descripción", "", "@s30", 30, Align::Left}});
  // As the default button it is also pressed by Enter in the list, which is how the test chooses.
  w.addButton("?Select", "&Seleccionar").isDefault();
  w.addButton("?Close", "Salir");
  w.open();
  w.setPage("?Browse:1", kPolicies, 1, false, false);
  // Stays empty unless ?Select is accepted; the caller takes empty as "no choice made".
  std::string chosen;
  runLoop(w, log, [&](Window& win) {
    if (win.is(EventKind::Accepted, "?Select")) {
      // selectedRow() counts from 1 and the vector from 0: row 2 gives kPolicies[1][0], "PLT02".
      // The page is set with row 1 selected, so there is a row to take even if the user never
      // clicks.
      chosen = kPolicies[static_cast<std::size_t>(win.selectedRow("?Browse:1") - 1)][0];
      win.close();
    }
    if (win.is(EventKind::Accepted, "?Close")) win.close();
  });
  return chosen;
}

// Names the prompt after its entry with ":Prompt" added, and links the two by the entry's name.
// FormTest::prompt() builds the same name, so the suffix must match there.
void addField(Window& w, const std::string& parent, const std::string& prompt, const std::string& name,
              Binding value, const std::string& picture) {
  w.addPrompt(name + ":Prompt", prompt, name).in(parent);
  w.addEntry(name, std::move(value), picture).in(parent);
}

// Returns when the window closes. The entries are bound to the fields of a, which must therefore
// live at least as long as this call.
void agreementForm(Agreement& a, EventLog& log) {
  Window w("Registro Convenios de Facturacion");
  w.addSheet("?Sheet");
  w.addTab("?Tab:1", "General", "?Sheet");
  addField(w, "?Tab:1", "Convenio :", "?CNV:CONVENIO", Binding(a.convenio, 20), "@s20");
  addField(w, "?Tab:1", "Nro Contrato :", "?CNV:NROCONTRATO", Binding(a.nroContrato, 40), "@s40");
  w.addButton("?CallLookup:5", "...").in("?Tab:1");
  addField(w, "?Tab:1", "Descripción :", "?CNV:DESCRIPCION", Binding(a.descripcion, 100), "@s30");
  // The mark shows as a different background colour, which the test compares with that of an entry
  // without it.
  w.control("?CNV:DESCRIPCION").required();
  w.addGroup("?Vigencia", "Fecha de Vigencia  ").in("?Tab:1");
  addField(w, "?Vigencia", " Inicial :", "?CNV:FECHA_INI", Binding(a.fechaIni), "@d6.");
  // Shown in the first status zone while the entry has the focus.
  w.control("?CNV:FECHA_INI").status("FECHA INICIAL");
  w.addButton("?Button7", "C").in("?Vigencia");
  addField(w, "?Vigencia", " Final :", "?CNV:FECHA_FIN", Binding(a.fechaFin), "@d6.");
  w.control("?CNV:FECHA_FIN").status("FECHA FINAL");
  w.addButton("?Button8", "C").in("?Vigencia");
  addField(w, "?Tab:1", "Política :", "?CNV:POLITICA", Binding(a.politica, 8), "@s8");
  // Added right after the policy's entry; the test expects it on the same row, to the right of
  // that entry.
  w.addButton("?CallLookup", "...").in("?Tab:1");
  addField(w, "?Tab:1", "Interventor :", "?CNV:INTERVENTOR", Binding(a.interventor, 60), "@s60");
  w.control("?CNV:INTERVENTOR").status("Interventor");
  addField(w, "?Tab:1", "Valor del Presupuesto :", "?CNV:VALORPRESUPESTO", Binding(a.valor), "@n10.2");
  addField(w, "?Tab:1", "Estado :", "?CNV:ESTADO", Binding(a.estado, 1), "@s1");
  // Disabled but still visible, unlike ?Oculto below, which is not shown at all. The test tells
  // the two states apart.
  w.control("?CNV:ESTADO").disable();
  addField(w, "?Tab:1", "Oculto :", "?Oculto", Binding(a.oculto, 10), "@s10");
  w.control("?Oculto").hide();
  w.addTab("?Tab:2", "Observaciones", "?Sheet");
  w.addPrompt("?Observaciones:Prompt", "Observaciones :", "?CNV:OBSERVACIONES").in("?Tab:2");
  w.addTextBox("?CNV:OBSERVACIONES", Binding(a.observaciones, 30999)).in("?Tab:2");
  w.addTab("?Tab:3", "De la Contabilizacion", "?Sheet");
  addField(w, "?Tab:3", "Transacción :", "?CNV:FCTTRANSACCION", Binding(a.transaccion, 16), "@s16");
  addField(w, "?Tab:3", "Plazo:", "?CNV:FCTPLAZO", Binding(a.plazo), "@n5");
  // Enter in a one-line entry accepts that entry and presses this button; in the text box of the
  // second tab it makes a new line instead.
  w.addButton("?OK", "&Aceptar").isDefault();
  w.addButton("?Cancel", "&Cancelar");
  w.addButton("?Help", "Ayuda");
  w.setStatusZones({0});
  w.open();
  runLoop(w, log, [&](Window& win) {
    // The user leaves the entry with Tab, and select() then overrides where Tab would have put the
    // focus. setPrompt() is given the entry's name, not the prompt's.
    if (win.is(EventKind::Accepted, "?CNV:CONVENIO")) {
      win.setPrompt("?CNV:DESCRIPCION", "Nombre :");
      win.select("?CNV:POLITICA");
    }
    if (win.is(EventKind::Accepted, "?CallLookup")) {
      // The lookup runs its own loop inside this handler, so the form handles no event until it
      // returns. Both windows write to the same log.
      std::string chosen = selectPolicy(log);
      if (!chosen.empty()) a.politica = chosen;
      // Assigning the field does not touch the screen by itself; display() shows the new value in
      // the entry.
      win.display("?CNV:POLITICA");
    }
    if (win.is(EventKind::Accepted, "?Button7")) {
      // Waits here for the user's answer. The picker opens on the date the field holds now, so a
      // date typed before must have been accepted first.
      a.fechaIni = display()->pickDate(a.fechaIni, win.model());
      win.display("?CNV:FECHA_INI");
    }
    if (win.is(EventKind::Accepted, "?OK")) {
      // update() is called while the window is still open. Cancel closes without it.
      win.update();
      win.close();
    }
    if (win.is(EventKind::Accepted, "?Cancel")) win.close();
  });
}

// agreement_ is shared with the procedure's thread, so tests read it after waitFinished(), either
// directly or through pressOk().
class FormTest : public QtDisplayTest {
 protected:
  void SetUp() override {
    QtDisplayTest::SetUp();
    start([this] { agreementForm(agreement_, log_); });
    form_ = waitWindow("Registro Convenios de Facturacion");
    ASSERT_NE(form_, nullptr);
    // Simulated keys depend on the focus, and the focus needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  }

  QLineEdit* entry(const std::string& name) { return child<QLineEdit>(form_, name); }
  QLabel* prompt(const std::string& entryName) { return child<QLabel>(form_, entryName + ":Prompt"); }
  // Returns a copy of the text from a fresh snapshot, so a wait can call it repeatedly and see
  // each change.
  std::string modelText(const std::string& control) { return form_->model()->snapshot().find(control)->text; }
  // The index counts from 0, but the event that follows counts from 1: chooseTab(1) logs
  // "NewSelection ?Sheet row 2".
  void chooseTab(int index) {
    auto* tabs = child<QTabWidget>(form_, "?Sheet");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
  }
  // Types into an entry as the user does: click it, type, leave it with Tab.
  void typeInto(const std::string& name, const QString& text) {
    QLineEdit* edit = entry(name);
    QTest::mouseClick(edit, Qt::LeftButton);
    // With the old text selected, typing replaces it instead of adding to it.
    edit->selectAll();
    typeText(edit, text);
    // Leaving the entry is what makes it accepted; until then the loop sees no event for it.
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  // Waits for the end of the procedure as well as for the event, so that the caller can go on to
  // compare agreement_.
  void pressOk() {
    QTest::mouseClick(child<QPushButton>(form_, "?OK"), Qt::LeftButton);
    ASSERT_TRUE(saw("Accepted ?OK"));
    ASSERT_TRUE(waitFinished());
  }

  Agreement agreement_;
  qtui::WindowView* form_ = nullptr;
};

TEST_F(FormTest, EntriesShowTheirPicturesAndTheModelsMarks) {
  EXPECT_EQ(entry("?CNV:FECHA_FIN")->text(), "31.12.9999");
  EXPECT_EQ(entry("?CNV:FECHA_INI")->text(), "");
  QLineEdit* valor = entry("?CNV:VALORPRESUPESTO");
  // The expected text comes from Picture itself, so the test checks that the entry uses the
  // picture, not how a number is formatted. trim() drops blanks around the formatted number.
  EXPECT_EQ(valor->text().toStdString(), trim(Picture::parse("@n10.2").formatNumber(1234.5)));
  EXPECT_TRUE(valor->alignment() & Qt::AlignRight);
  EXPECT_FALSE(entry("?CNV:CONVENIO")->alignment() & Qt::AlignRight);
  EXPECT_EQ(entry("?CNV:CONVENIO")->maxLength(), 20);
  EXPECT_EQ(entry("?CNV:POLITICA")->text(), "OLQCV");
  EXPECT_NE(entry("?CNV:DESCRIPCION")->palette().color(QPalette::Base),
            entry("?CNV:CONVENIO")->palette().color(QPalette::Base));  // required
  EXPECT_FALSE(entry("?CNV:ESTADO")->isEnabled());
  EXPECT_TRUE(entry("?CNV:ESTADO")->isVisible());
  EXPECT_FALSE(entry("?Oculto")->isVisible());
  EXPECT_EQ(prompt("?CNV:CONVENIO")->text(), "Convenio :");
  EXPECT_EQ(child<QGroupBox>(form_, "?Vigencia")->title(), "Fecha de Vigencia  ");
  auto* tabs = child<QTabWidget>(form_, "?Sheet");
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(2), "De la Contabilizacion");
  // The lookup buttons sit on the row of their entry.
  QRect lookup = child<QPushButton>(form_, "?CallLookup")->geometry();
  QRect policy = entry("?CNV:POLITICA")->geometry();
  EXPECT_EQ(lookup.center().y(), policy.center().y());
  EXPECT_GT(lookup.left(), policy.right());

  QTest::mouseClick(entry("?CNV:FECHA_INI"), Qt::LeftButton);
  EXPECT_TRUE(waitUntil([&] { return form_->statusBar()->findChild<QLabel*>("status0")->text() == "FECHA INICIAL"; }));
  screenshot(form_, "form_general");
  chooseTab(1);
  EXPECT_TRUE(saw("NewSelection ?Sheet row 2"));
  EXPECT_TRUE(child<QPlainTextEdit>(form_, "?CNV:OBSERVACIONES")->isVisible());
  screenshot(form_, "form_observaciones");
  chooseTab(2);
  EXPECT_TRUE(saw("NewSelection ?Sheet row 3"));
  EXPECT_TRUE(waitUntil([&] { return entry("?CNV:FCTPLAZO")->isVisible(); }));
  EXPECT_EQ(entry("?CNV:FCTPLAZO")->text(), "30");
  screenshot(form_, "form_contabilizacion");
}

TEST_F(FormTest, TypedTextReachesTheBoundFieldsAndTheModelMovesTheFocus) {
  typeInto("?CNV:CONVENIO", "C001");
  EXPECT_TRUE(saw("Accepted ?CNV:CONVENIO"));
  // The program relabels a prompt and puts the focus on the policy.
  EXPECT_TRUE(waitUntil([&] { return prompt("?CNV:DESCRIPCION")->text() == "Nombre :"; }));
  // The focus move comes from the other thread. Typing the date before it arrived could send part
  // of the text to the wrong entry.
  EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == entry("?CNV:POLITICA"); }));
  typeInto("?CNV:FECHA_INI", "15.03.2024");
  EXPECT_TRUE(saw("Accepted ?CNV:FECHA_INI"));
  EXPECT_TRUE(waitUntil([&] { return modelText("?CNV:FECHA_INI") == "15.03.2024"; }));
  typeInto("?CNV:DESCRIPCION", QString::fromUtf8("Limpieza de oficinas año 2024"));
  chooseTab(1);
  auto* remarks = child<QPlainTextEdit>(form_, "?CNV:OBSERVACIONES");
  // The viewport of a text edit takes the mouse, while the keys go to the edit itself.
  QTest::mouseClick(remarks->viewport(), Qt::LeftButton);
  QTest::keyClicks(remarks, "Primera linea");
  QTest::keyClick(remarks, Qt::Key_Return);  // a new line, not the default button
  QTest::keyClicks(remarks, "Segunda");
  // The box has not been left at this point, so its text must reach the model during typing.
  EXPECT_TRUE(waitUntil([&] { return modelText("?CNV:OBSERVACIONES") == "Primera linea\nSegunda"; }));
  EXPECT_FALSE(log_.contains("Accepted ?OK"));
  pressOk();
  EXPECT_EQ(agreement_.convenio, "C001");
  // makeDate() takes month, day, year, while the entry shows day first: 15.03.2024 is makeDate(3,
  // 15, 2024).
  EXPECT_EQ(agreement_.fechaIni, makeDate(3, 15, 2024));
  EXPECT_EQ(agreement_.descripcion, "Limpieza de oficinas año 2024");
  EXPECT_EQ(agreement_.observaciones, "Primera linea\nSegunda");
}

TEST_F(FormTest, EnterInAnEntryAcceptsItAndPressesTheDefaultButton) {
  QLineEdit* contract = entry("?CNV:NROCONTRATO");
  QTest::mouseClick(contract, Qt::LeftButton);
  QTest::keyClicks(contract, "K-77");
  // One key gives two events, one for the entry and one for the default button; no click on ?OK is
  // needed.
  QTest::keyClick(contract, Qt::Key_Return);
  EXPECT_TRUE(saw("Accepted ?CNV:NROCONTRATO"));
  EXPECT_TRUE(saw("Accepted ?OK"));
  ASSERT_TRUE(waitFinished());
  EXPECT_EQ(agreement_.nroContrato, "K-77");
}

TEST_F(FormTest, LookupOpensOverTheFormAndHandsBackTheChosenRow) {
  QTest::mouseClick(child<QPushButton>(form_, "?CallLookup"), Qt::LeftButton);
  qtui::WindowView* lookup = waitWindow("Seleccion de Politicas");
  ASSERT_NE(lookup, nullptr);
  // The form waits for its lookup: it takes no input meanwhile.
  EXPECT_TRUE(waitUntil([&] { return !form_->centralWidget()->isEnabled(); }));
  auto* table = child<QWidget>(lookup, "?Browse:1")->findChild<QTableView*>();
  // The procedure fills the list after open(), so the window can be there before its three rows
  // are.
  ASSERT_TRUE(waitUntil([&] { return table->model()->rowCount() == 3; }));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
  EXPECT_TRUE(saw("NewSelection ?Browse:1 row 2"));
  screenshot(lookup, "lookup");
  QTest::keyClick(table, Qt::Key_Return);  // the default button: "&Seleccionar"
  EXPECT_TRUE(saw("Accepted ?Select"));
  EXPECT_TRUE(waitUntil([&] { return entry("?CNV:POLITICA")->text() == "PLT02"; }));
  // The lookup closes from its own thread. Once it is gone from the display, the form must already
  // take input again, which the next line checks without waiting.
  EXPECT_TRUE(waitUntil([&] { return display_->window("Seleccion de Politicas") == nullptr; }));
  EXPECT_TRUE(form_->centralWidget()->isEnabled());
  pressOk();
  EXPECT_EQ(agreement_.politica, "PLT02");
}

TEST_F(FormTest, DatePickerAnswersTheDayTheUserChose) {
  typeInto("?CNV:FECHA_INI", "15.03.2024");
  // The picker starts from the bound field, so the typed date has to arrive before the button is
  // pressed.
  ASSERT_TRUE(waitUntil([&] { return modelText("?CNV:FECHA_INI") == "15.03.2024"; }));
  QTest::mouseClick(child<QPushButton>(form_, "?Button7"), Qt::LeftButton);
  qtui::DatePicker* picker = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    // The picker is a top-level window of its own, not a child of the form, so it is looked for
    // among all of them.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = dynamic_cast<qtui::DatePicker*>(w); p && p->isVisible()) picker = p;
    return picker != nullptr;
  }));
  EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2024, 3, 15));
  screenshot(picker, "date_picker");
  // The keys must go to the table inside the calendar, which moves the selection: one step right
  // turns the 15th into the 16th.
  QTest::keyClick(picker->calendar()->findChild<QTableView*>(), Qt::Key_Right);
  EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2024, 3, 16));
  QPushButton* ok = nullptr;
  for (auto* b : picker->findChildren<QPushButton*>())
    if (b->text() == "&Aceptar") ok = b;
  ASSERT_NE(ok, nullptr);
  QTest::mouseClick(ok, Qt::LeftButton);
  // Waits until the procedure has shown the answer, since pressing OK sooner could overtake it.
  EXPECT_TRUE(waitUntil([&] { return entry("?CNV:FECHA_INI")->text() == "16.03.2024"; }));
  pressOk();
  EXPECT_EQ(agreement_.fechaIni, makeDate(3, 16, 2024));
}

}  // namespace
}  // namespace qt1cv::testing
