// The agreement browse as its users work it: what it lists, the update buttons by rights (the
// agreement form opening to change or only to view), the hub button, select mode and locators.
#include <gtest/gtest.h>

#include <cstdio>

#include "module/agreements/agreements.h"
#include "platform/datamodule/files.h"
#include "platform/framework/krf.h"
#include "runtime/core/date.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/keys.h"
#include "support/module/module_fixture.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;

// The second flag is the change right, as the test that grants it alone shows. A set with all four
// flags false is not the same as no grant: the procedure still opens, with restrictions tested
// below.
constexpr RightsFlags kAllRights{true, true, true, false};

// Tests add their rows first, start the browse with browse(), and drive its windows through the
// drivers that list() and form() wait for. The browse must be closed before run.join(), since the
// run ends only when BrwCNV returns, and an Outcome may be read only after that join.
class BrwCNVTest : public ModuleTest {
 protected:
  // The policy and format the agreements name, so that the form accepts them on saving.
  static void addTheirPolicies() {
    Access.PLT.open();
    // Writing std::pair on the first element fixes the type that the plain braces after it take.
    for (auto [code, kind] : {std::pair{"OLQCV", "Politica"}, {"FCT01", "Documento"}}) {
      addRow(Access.PLT, [&] {
        PLT.CODIGO = code;
        PLT.TIPO = kind;
      });
    }
  }
  // Opens the file only when needed, so a test can call it repeatedly. The policy and format codes
  // are those addTheirPolicies() adds; tests that save the form for such an agreement call both.
  static void addAgreement(const std::string& code, const std::string& description, double quota = 0) {
    if (!Access.CNV.isOpen()) Access.CNV.open();
    addRow(Access.CNV, [&] {
      CNV.CONVENIO = code;
      CNV.DESCRIPCION = description;
      // makeDate takes month, day, year: this is the first of March, listed as "01.03.2024".
      CNV.FECHA_INI = makeDate(3, 1, 2024);
      CNV.FECHA_FIN = openEndDate();
      CNV.POLITICA = "OLQCV";
      CNV.FORMATO = "FCT01";
      CNV.INDICETRC = "01.02";
      CNV.ESTADO = "C";
      CNV.CUPO = quota;
    });
  }

  struct Outcome {
    int response = 0;
    std::string agreement;
  };
  // The request is set and the answer copied inside the run, right around the call, so the test's
  // thread never touches those globals while the browse is working. Because out is captured by
  // reference, it must outlive the run.
  TestDisplay::Run browse(int request, Outcome& out) {
    return ui.start([request, &out] {
      GlobalRequest = request;
      BrwCNV();
      out.response = GlobalResponse;
      out.agreement = CNV.CONVENIO.clip();
    });
  }
  WindowDriver list() { return ui.waitWindow("Convenios de Facturacion"); }
  WindowDriver form() { return ui.waitWindow("Registro Convenios de Facturacion"); }
  static std::string highlighted(const WindowDriver& w) {
    // Selected rows count from 1 and the vector from 0, hence the subtraction. A row of 0 would
    // wrap to a huge index, which at() answers with an exception. Cell 0 holds the agreement code.
    return w.rows("?Browse:1").at(static_cast<std::size_t>(w.selectedRow("?Browse:1")) - 1).at(0);
  }
  // Gives one letter for each update button that is not hidden, in the order I, C, D: "C" means
  // that only change is offered, an empty text that none is.
  static std::string visibleUpdateButtons(const WindowDriver& w) {
    std::string shown;
    for (auto [letter, button] : {std::pair{'I', "?Insert:3"}, {'C', "?Change:3"}, {'D', "?Delete:3"}})
      if (!w.hidden(button)) shown += letter;
    return shown;
  }
};

TEST_P(BrwCNVTest, ListsTheAgreementsWithTheirColumnsTabsAndButtons) {
  // Added in reverse order, so that finding A-1 first proves the list is sorted by code.
  addAgreement("B-2", "Beta", 1234.5);
  addAgreement("A-1", "Alfa");
  Outcome out;
  auto run = browse(0, out);
  auto w = list();
  EXPECT_EQ(w.headers("?Browse:1"), (Lines{"Convenio", "Descripción", "Del", "Al", "Política de Facturación", "Formato",
                                           "Estructura Admisnistrativa :", "Esatdo", "Cupo"}));
  auto rows = w.rows("?Browse:1");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "A-1");
  EXPECT_EQ(rows[1], (Lines{"B-2", "Beta", "01.03.2024", "31.12.9999", "OLQCV", "FCT01", "01.02", "C", "  1,234.50"}));
  // Kept in a variable because columns refers into it; taken from a temporary, the reference would
  // outlive its data.
  WindowState state = w.state();
  const auto& columns = state.find("?Browse:1")->list.columns;
  // Columns count from 0 here: 2 is "Del" and 8 is "Cupo".
  EXPECT_EQ(columns[2].group, "Vigencia");
  EXPECT_EQ(columns[8].align, Align::Right);
  EXPECT_EQ(w.prompt("?CNV:CONVENIO"), "Convenio :");
  EXPECT_EQ(w.prompt("?CNV:DESCRIPCION"), "Descripción :");
  EXPECT_EQ(w.text("?Button7"), "Datos Complementarios");
  EXPECT_TRUE(w.hidden("?Select:2"));
  EXPECT_EQ(visibleUpdateButtons(w), "ICD");
  w.press("?Close");
  run.join();
  EXPECT_EQ(out.response, RequestCancelled);
}

TEST_P(BrwCNVTest, WithTheChangeRightOnlyCambiarSavesAndTheOtherActionsAreGone) {
  addTheirPolicies();
  addAgreement("A-1", "Alfa");
  addAgreement("B-2", "Beta");
  // The form has full rights, so whatever is missing here comes from the browse's own flags.
  actAs("clerk", "CAJA", {{"Qt1cv:BrwCNV", {false, true, false, false}}, {"Qt1cv:frmCNV", kAllRights}});
  Outcome out;
  auto run = browse(0, out);
  auto w = list();
  EXPECT_EQ(visibleUpdateButtons(w), "C");
  EXPECT_TRUE(w.popup("?Browse:1").empty());
  w.chooseRow("?Browse:1", 1);
  // Hiding a button must also silence its key; a form opened by either key would show up as a
  // second title in windowsOpened().
  for (int key : {KeyCode::Insert, KeyCode::Delete}) w.key(key, "?Browse:1");
  EXPECT_EQ(ui.windowsOpened(), Lines{"Convenios de Facturacion"}) << "insert and delete do not answer their keys";

  w.chooseRow("?Browse:1", 2);
  w.press("?Change:3");
  auto f = form();
  EXPECT_EQ(f.text("?CNV:CONVENIO"), "B-2");
  f.type("?CNV:DESCRIPCION", "Beta Cambiada");
  f.press("?OK");
  EXPECT_EQ(w.column("?Browse:1", 2), (Lines{"Alfa", "Beta Cambiada"}));
  w.press("?Close");
  run.join();
}

TEST_P(BrwCNVTest, WithAllRightsFlagsZeroEveryButtonOpensTheFormOnlyToView) {
  addTheirPolicies();  // a form that could write would save
  addAgreement("A-1", "Alfa");
  addAgreement("B-2", "Beta");
  // Unlike a grant of the change flag alone, this one leaves the three buttons visible; the form's
  // own full rights must not lift the restriction.
  actAs("clerk", "CAJA", {{"Qt1cv:BrwCNV", RightsFlags{}}, {"Qt1cv:frmCNV", kAllRights}});
  Outcome out;
  auto run = browse(0, out);
  auto w = list();
  EXPECT_EQ(visibleUpdateButtons(w), "ICD");
  EXPECT_TRUE(w.popup("?Browse:1").empty());
  for (const char* button : {"?Insert:3", "?Change:3", "?Delete:3"}) {
    SCOPED_TRACE(button);
    w.chooseRow("?Browse:1", 2);
    w.press(button);
    auto f = form();
    f.type("?CNV:CONVENIO", "NUEVO");
    f.type("?CNV:DESCRIPCION", "Cambiada");
    f.press("?OK");
    // The list is read only after the form has gone, when a write would already have taken effect.
    f.waitClosed();
    EXPECT_EQ(w.rows("?Browse:1").size(), 2u);
    EXPECT_EQ(w.column("?Browse:1", 2), (Lines{"Alfa", "Beta"})) << "nothing was written";
  }
  w.press("?Close");
  run.join();
  Access.CNV.open();
  // Counts the records in the file itself, so the result does not rest on what the list displays.
  EXPECT_EQ(Access.CNV.records(), 2);
}

// A grant with no flags lets the form run as it was called (a browse allowed to insert has it
// insert), and makes what the form itself calls run only to view: its lookup offers no selection.
TEST_P(BrwCNVTest, AFormGrantedWithoutFlagsRunsAsCalledAndItsLookupsOnlyShow) {
  addTheirPolicies();
  // The lookup has full rights of its own, so a hidden Select button can only come from the form's
  // empty flags.
  actAs("clerk", "CAJA", {{"Qt1cv:BrwCNV", kAllRights}, {"Qt1cv:frmCNV", RightsFlags{}}, {"TPOL:BRWPLT", kAllRights}});
  Outcome out;
  auto run = browse(0, out);
  auto w = list();
  w.press("?Insert:3");
  auto f = form();
  f.type("?CNV:CONVENIO", "C-9");
  f.type("?CNV:DESCRIPCION", "Nuevo");
  std::string policy = f.text("?CNV:POLITICA");
  f.press("?CallLookup");
  auto lookup = ui.waitWindow("Politicas y Formatos");
  EXPECT_TRUE(lookup.hidden("?Select:2")) << "the form's lookup opens only to view";
  closeLookup("Politicas y Formatos", "Registro Convenios de Facturacion");
  EXPECT_EQ(f.text("?CNV:POLITICA"), policy);
  f.type("?CNV:PLTFCT", "OLQCV");  // its default names a policy this database lacks
  f.press("?OK");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"C-9"}));
  w.press("?Close");
  run.join();
  Access.CNV.open();
  // tryFetch looks the record up by the key value in the buffer, so the code has to be set first.
  CNV.CONVENIO = "C-9";
  EXPECT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Benign) << "the insert was saved";
}

TEST_P(BrwCNVTest, DatosComplementariosOpensTheHubOfTheHighlightedAgreement) {
  addAgreement("A-1", "Alfa");
  addAgreement("B-2", "Beta");
  // The hub must open both from a plain list and from one called to select.
  for (int request : {0, SelectRecord}) {
    SCOPED_TRACE(request);
    Outcome out;
    auto run = browse(request, out);
    auto w = list();
    EXPECT_FALSE(w.disabled("?Button7"));
    w.chooseRow("?Browse:1", 2);
    w.press("?Button7");
    auto hub = ui.waitWindow("Datos Complementarios del Convenio");
    EXPECT_EQ(hub.text("?CNV:CONVENIO"), "B-2");
    EXPECT_EQ(hub.text("?CNV:DESCRIPCION"), "Beta");
    hub.press("?Close");
    // Waits for the browse to come back after the hub closes before pressing its button.
    w = list();
    w.press("?Close");
    run.join();
  }
}

TEST_P(BrwCNVTest, CalledToSelectItAnswersTheChosenAgreementOrCancelled) {
  addAgreement("A-1", "Alfa");
  addAgreement("B-2", "Beta");
  Outcome chosen;
  auto run = browse(SelectRecord, chosen);
  auto w = list();
  EXPECT_FALSE(w.hidden("?Select:2"));
  EXPECT_EQ(visibleUpdateButtons(w), "ICD") << "a lookup keeps its update buttons";
  w.chooseRow("?Browse:1", 2);
  w.press("?Select:2");
  run.join();
  EXPECT_EQ(chosen.response, RequestCompleted);
  EXPECT_EQ(chosen.agreement, "B-2");

  // A fresh Outcome keeps the first run's answer from being mistaken for the second's.
  Outcome closed;
  auto again = browse(SelectRecord, closed);
  list().press("?Close");
  again.join();
  EXPECT_EQ(closed.response, RequestCancelled);
}

TEST_P(BrwCNVTest, EachTabLocatesByItsOwnEntry) {
  for (int i = 1; i <= 20; ++i) {
    char code[16], description[16];
    std::snprintf(code, sizeof code, "C%02d", i);
    // Descriptions run against the codes: C01 has D20 and C19 has D02, so the two orders cannot be
    // confused.
    std::snprintf(description, sizeof description, "D%02d", 21 - i);
    addAgreement(code, description);
  }
  Outcome out;
  auto run = browse(SelectRecord, out);
  auto w = list();
  // No such code exists; it sorts after C15 and before C16, so the locator stops on C16.
  w.type("?CNV:CONVENIO", "C155");
  EXPECT_EQ(highlighted(w), "C16");
  w.selectTab("?CurrentTab", 2);
  w.type("?CNV:DESCRIPCION", "D02");
  EXPECT_EQ(highlighted(w), "C19");
  // In select mode a double-click chooses the row and ends the browse, so no button is pressed
  // before the join.
  w.doubleClick("?Browse:1", w.selectedRow("?Browse:1"));
  run.join();
  EXPECT_EQ(out.agreement, "C19");
}

TEST_P(BrwCNVTest, AyudaAsksForHelpOnTheHelpContextOfItsWindow) {
  addAgreement("A-1", "Alfa");
  Outcome out;
  auto run = browse(0, out);
  auto w = list();
  w.press("?Help");
  EXPECT_EQ(ui.helpShown(), Lines{"Qt1cv:BrwCNV"});
  w.press("?Change:3");
  auto f = form();
  f.press("?Help");
  // The list of help contexts grows with each request, so the browse's entry is still there before
  // the form's.
  EXPECT_EQ(ui.helpShown(), (Lines{"Qt1cv:BrwCNV", "Qt1cv:frmCNV"}));
  EXPECT_TRUE(f.isOpen());
  f.press("?Cancel");
  list().press("?Close");
  run.join();
}

QT1CV_INSTANTIATE_DB_SUITE(BrwCNVTest);

}  // namespace
}  // namespace qt1cv
