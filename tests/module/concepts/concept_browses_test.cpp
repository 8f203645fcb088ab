// The concept browses and the concept select as clerks meet them: the concepts with their master's
// description, the variables of the highlighted concept only, dates shown as dates, the rows a
// group may not see, the rights on both lists, and the select as a lookup.
#include <gtest/gtest.h>

#include "module/concepts/concepts.h"
#include "module/concepts/concepts_fixture.h"
#include "platform/datamodule/files.h"
#include "runtime/core/date.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
// BrwCPTV, BrwCPTVcnv and SlcCPTVcnv all open under this title, so it does not tell which of them
// is showing.
const char* kBrowse = "Conceptos por Convenios";

class ConceptBrowsesTest : public ConceptsTest {
 protected:
  // Leaves CNV on the agreement before the procedure starts, as the windows opened this way take
  // their agreement from there. Request 0 opens a plain browse; the select needs SelectRecord.
  TestDisplay::Run openOf(void (*procedure)(), const std::string& agreement, int request = 0) {
    return runRequest(request, [agreement] { positionAgreement(agreement); }, procedure);
  }
  // The row is hidden by concept code alone, so the code disappears under every agreement that has
  // it.
  static void hideConceptFrom(const std::string& group, const std::string& code) {
    hideRowFrom(group, "CONCEPTO", code);
  }
};

TEST_P(ConceptBrowsesTest, TheAgreementsConceptsShowTheirVariablesAndDatesAsDates) {
  long day = makeDate(1, 1, 2000);
  // The type is written in lower case with a trailing blank and must still count as a date.
  addVariable("C001", "0200", "INICIO", "fecha ", std::to_string(day));
  // A date type whose value is no number leaves the date column empty, while the raw value still
  // shows in its own column.
  addVariable("C001", "0200", "MAL", "Fecha", "abc");
  auto run = openOf(BrwCPTVcnv, "C001");
  auto w = ui.waitWindow(kBrowse);
  EXPECT_EQ(w.text("?CNV:DESCRIPCION"), "Aseo Central");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"0100", "0200"}));
  EXPECT_EQ(w.column("?Browse:1", 4), (Lines{"Salario Basico", "Horas Extras"}));
  EXPECT_EQ(w.column("?Browse:2", 3), (Lines{"DIAS", "TARIFA"}));
  // C001/0200 has no seeded variables, so the second list can show only the two added above.
  w.chooseRow("?Browse:1", 2);
  EXPECT_EQ(w.column("?Browse:2", 3), (Lines{"INICIO", "MAL"}));
  EXPECT_EQ(w.column("?Browse:2", 5), (Lines{"01.01.2000", ""}));
  EXPECT_EQ(w.column("?Browse:2", 7), (Lines{std::to_string(day), "abc"}));
  w.press("?Close");
  run.join();
}

TEST_P(ConceptBrowsesTest, AConceptCodeSharedByTwoAgreementsShowsEachAgreementsOwnVariables) {
  auto run = runRequest(0, {}, BrwCPTV);
  auto w = ui.waitWindow(kBrowse);
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"C001", "C001", "C002"}));
  EXPECT_EQ(w.column("?Browse:2", 3), (Lines{"DIAS", "TARIFA"}));
  // Rows 1 and 3 both have concept 0100. If the variables were picked by concept alone, DIAS and
  // TARIFA would turn up here beside NORTE.
  w.chooseRow("?Browse:1", 3);
  EXPECT_EQ(w.column("?Browse:2", 3), Lines{"NORTE"});
  w.type("?CPTV:CONVENIO", "c002");
  EXPECT_EQ(w.selectedRow("?Browse:1"), 3);
  w.press("?Close");
  run.join();
}

TEST_P(ConceptBrowsesTest, AConceptTheGroupMayNotSeeIsLeftOutWithItsVariables) {
  hideConceptFrom("VENTAS", "0100");
  actAs("clerk", "VENTAS", {{"Qt1cv:BrwCPTV", {true, true, true, false}}});
  auto run = runRequest(0, {}, BrwCPTV);
  auto w = ui.waitWindow(kBrowse);
  // The seed has 0100 under both agreements. Both rows go, which leaves only C001/0200.
  EXPECT_EQ(w.column("?Browse:1", 2), Lines{"0200"});
  // The concept still shown has no variables, so any name here would belong to a hidden one.
  EXPECT_EQ(w.column("?Browse:2", 3), Lines{});
  w.press("?Close");
  run.join();
}

TEST_P(ConceptBrowsesTest, ANewConceptBelongsToTheAgreementShown) {
  auto run = openOf(BrwCPTVcnv, "C002");
  auto w = ui.waitWindow(kBrowse);
  w.press("?Insert:3");
  auto f = ui.waitWindow("Registro de Conceptos por Convenios");
  // The agreement is never typed: it has to come from the browse, and the row is looked up under
  // C002 below. The code 0300 is in the concept master but not yet in this agreement.
  f.type("?CPTV:CONCEPTO", "0300");
  f.press("?OK");
  ui.waitWindow(kBrowse);
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"0100", "0300"}));
  w.press("?Close");
  run.join();
  ASSERT_TRUE(storedConcept("C002", "0300"));
  // CPTCNV was not typed either; it takes the concept's code.
  EXPECT_EQ(CPTV.CPTCNV.clip(), "0300");
}

TEST_P(ConceptBrowsesTest, WithoutTheAddRightNeitherListInsertsNorOffersAPopup) {
  // The first of the four flags is the right to add. With it off, both insert buttons are hidden
  // while ?Change stays.
  actAs("clerk", "VENTAS", {{"Qt1cv:BrwCPTVcnv", {false, true, true, false}}});
  auto run = openOf(BrwCPTVcnv, "C001");
  auto w = ui.waitWindow(kBrowse);
  EXPECT_TRUE(w.hidden("?Insert:3"));
  EXPECT_TRUE(w.hidden("?Insert"));
  EXPECT_FALSE(w.hidden("?Change"));
  EXPECT_EQ(w.popup("?Browse:1"), Lines{});
  EXPECT_EQ(w.popup("?Browse:2"), Lines{});
  // Hiding the button is not enough. The Insert key must do nothing as well, so no form may join
  // the open windows.
  w.key(KeyCode::Insert, "?Browse:2");
  EXPECT_EQ(ui.openWindows(), Lines{kBrowse});
  w.press("?Close");
  run.join();
}

TEST_P(ConceptBrowsesTest, TheDuplicationButtonCopiesTheHighlightedConcept) {
  auto run = openOf(BrwCPTVcnv, "C001");
  auto w = ui.waitWindow(kBrowse);
  // Row 2 is chosen because row 1 is highlighted on opening; a copy that took the first concept
  // would show 0100.
  w.chooseRow("?Browse:1", 2);
  w.press("?Button7");
  auto copy = ui.waitWindow("Duplicación Variables Concepto de Convenios");
  EXPECT_EQ(copy.text("?loc:CptSld"), "0200");
  copy.press("?Cancel");
  ui.waitWindow(kBrowse);
  EXPECT_EQ(w.selectedRow("?Browse:1"), 2);
  w.press("?Close");
  run.join();
}

TEST_P(ConceptBrowsesTest, TheSelectLeavesTheChosenConceptAndTheAgreementAsTheyWere) {
  auto run = openOf(SlcCPTVcnv, "C001", SelectRecord);
  auto w = ui.waitWindow(kBrowse);
  EXPECT_FALSE(w.disabled("?Select"));
  // The start of a code is enough to locate it: "02" moves the highlight to 0200.
  w.type("?CPTV:CPTCNV", "02");
  EXPECT_EQ(w.selectedRow("?Browse:1"), 2);
  w.press("?Select");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  // Opened without SelectRecord, the same window still shows its select button but keeps it
  // disabled.
  auto plain = openOf(SlcCPTVcnv, "C001");
  auto p = ui.waitWindow(kBrowse);
  EXPECT_FALSE(p.hidden("?Select"));
  EXPECT_TRUE(p.disabled("?Select"));
  p.press("?Close");
  plain.join();
}

QT1CV_INSTANTIATE_DB_SUITE(ConceptBrowsesTest);

}  // namespace
}  // namespace qt1cv
