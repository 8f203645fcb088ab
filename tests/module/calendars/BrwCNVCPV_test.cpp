// The agreement lookup by cost centre: with Qtcv:CnvPorCco on ("S"), only the agreements that a
// structure code of level "Ccosto" ties to the cost centre of the employee in the caller's EMP
// buffer; otherwise every agreement. Its update buttons run the agreement form.
#include <gtest/gtest.h>

#include "module/calendars/calendar_fixture.h"
#include "module/calendars/calendars.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
const char* kList = "Convenios de Facturacion";

class BrwCNVCPVTest : public CalendarTest {
 protected:
  void SetUp() override {
    CalendarTest::SetUp();
    for (const char* code : {"A1", "A2", "A3", "A4"}) addAgreement(code, std::string("Convenio ") + code);
    addStructureCode("A1", "Ccosto", "100");
    addStructureCode("A2", "CCOSTO", "100");
    addStructureCode("A2", "Ccosto", "200");
    addStructureCode("A3", "Area", "100");
    addStructureCode("A4", "Ccosto", "300");
  }
  // The lookup as a form calls it, with the employee of cost centre `costCentre` in EMP.
  TestDisplay::Run lookup(int request, const std::string& costCentre) {
    return runRequest(request, [costCentre] {
      EMP.clear();
      EMP.EMPLEADO = "E-1";
      EMP.CCOSTO = costCentre;
    }, BrwCNVCPV);
  }
  Lines listed(int request, const std::string& costCentre) {
    auto run = lookup(request, costCentre);
    auto w = ui.waitWindow(kList);
    Lines shown = w.column("?Browse:1", 1);
    w.press("?Close");
    run.join();
    return shown;
  }
};

TEST_P(BrwCNVCPVTest, TheSwitchAndTheCostCentreDecideWhichAgreementsAreListed) {
  struct Case {
    const char* value;  // blank: the variable is not set
    const char* costCentre;
    Lines shown;
  };
  const Lines all{"A1", "A2", "A3", "A4"};
  const std::vector<Case> cases{
      {"", "100", all},                 // the default "N"
      {"S", "100", {"A1", "A2"}},       // the level named in any case, A2 tied twice listed once
      {"Si", "200", {"A2"}},            // only the first character counts
      {"s", "100", all},                // lower case: no filter
      {"N", "100", all},
      {"S", "", all},                   // no cost centre: no filter
      {"S", "   ", all},
      {"S", "999", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + "/" + c.costCentre);
    if (*c.value) setVariable("Qtcv:CnvPorCco", c.value);
    EXPECT_EQ(listed(SelectRecord, c.costCentre), c.shown);
  }
}

TEST_P(BrwCNVCPVTest, TheFilteredListSortsAndLocatesWithinItsAgreements) {
  setVariable("Qtcv:CnvPorCco", "S");
  auto run = lookup(SelectRecord, "100");
  auto w = ui.waitWindow(kList);
  EXPECT_EQ(w.state().help, "Qt1cv:BrwCNVCPV");
  EXPECT_EQ(w.headers("?Browse:1"), (Lines{"Convenio", "Descripción", "Política de Facturación", "Formato"}));
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"A1", "A2"}));
  w.type("?CNV:CONVENIO", "A15");
  EXPECT_EQ(highlighted(w), "A2") << "the first listed agreement at or after the text";
  w.selectTab("?CurrentTab", "Por Descripcion");
  EXPECT_EQ(w.column("?Browse:1", 2), (Lines{"Convenio A1", "Convenio A2"}));
  w.type("?CNV:DESCRIPCION", "Convenio A2");
  EXPECT_EQ(highlighted(w), "A2");
  w.press("?Select:2");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
}

TEST_P(BrwCNVCPVTest, AsThePeriodFormsLookupItFiltersByTheEmployeeLeftInTheBufferOfTheThread) {
  setVariable("Qtcv:CnvPorCco", "S");
  auto run = runRequest(InsertRecord, [] {
    EMP.clear();
    EMP.CCOSTO = "200";
  }, frmCPV);
  auto f = ui.waitWindow("Registro de Calendarios de Proceso");
  f.type("?CPV:CONVENIO", "NO-EXISTE");
  EXPECT_EQ(ui.waitWindow(kList).column("?Browse:1", 1), Lines{"A2"});
  chooseInLookup(kList, 1, "Registro de Calendarios de Proceso");
  EXPECT_EQ(f.text("?CPV:CONVENIO"), "A2");
  f.press("?Cancel");
  run.join();
}

TEST_P(BrwCNVCPVTest, CalledToViewItOffersNeitherSelectionNorUpdates) {
  auto run = lookup(ViewRecord, "100");
  auto w = ui.waitWindow(kList);
  EXPECT_TRUE(w.hidden("?Select:2"));
  w.press("?Insert:3");
  w.doubleClick("?Browse:1", 1);
  EXPECT_EQ(ui.openWindows(), Lines{kList});
  w.press("?Close");
  run.join();
  EXPECT_EQ(response, RequestCancelled);
}

TEST_P(BrwCNVCPVTest, AnAgreementAddedThroughTheFormIsListedOnlyWhenTiedToTheCostCentre) {
  setVariable("Qtcv:CnvPorCco", "S");
  Access.PLT.open();
  for (const char* policy : {"OLQCV", "FCT01", "CIRCV"}) {  // the agreement form's defaults
    addRow(Access.PLT, [&] {
      PLT.CODIGO = policy;
    });
  }
  auto run = lookup(0, "300");
  auto w = ui.waitWindow(kList);
  EXPECT_EQ(w.column("?Browse:1", 1), Lines{"A4"});
  w.press("?Insert:3");
  auto f = ui.waitWindow("Registro Convenios de Facturacion");
  f.type("?CNV:CONVENIO", "A5");
  f.press("?OK");
  w = ui.waitWindow(kList);
  EXPECT_EQ(w.column("?Browse:1", 1), Lines{"A4"});
  w.press("?Close");
  run.join();
  Access.CNV.open();
  CNV.clear();
  CNV.CONVENIO = "A5";
  EXPECT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Benign);
}

QT1CV_INSTANTIATE_DB_SUITE(BrwCNVCPVTest);

}  // namespace
}  // namespace qt1cv
