// The select of agreements for one period: every agreement while the switch GLO:IND_CONVENIO is
// off, only those whose period exists with an open payroll while it is on; a check that cannot
// run is reported once; and the procedure is reached through its export with its parameters.
#include <gtest/gtest.h>

#include <algorithm>

#include "module/calendars/calendar_fixture.h"
#include "module/calendars/calendars.h"
#include "module/frame/exports.h"
#include "platform/datamodule/globals.h"
#include "runtime/data/database.h"
#include "runtime/ui/display.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
const char* kList = "Selecion de Convenios";

// The five agreements differ in one respect each, so a listed code tells which part of the check
// let it through. Asked for 2024/" 5"/01 with the switch on, A1 and A3 pass, A2 falls on its
// payroll state, A4 on the spelling "05" and A5 on the month.
class SlcCnvAbTest : public CalendarTest {
 protected:
  void SetUp() override {
    CalendarTest::SetUp();
    for (const char* code : {"A1", "A2", "A3", "A4", "A5"}) addAgreement(code, std::string("Convenio ") + code);
    addPeriod({"A1", "2024", " 5", "01"});
    // PeriodRow is filled by position: the empty strings skip description and state so that "1"
    // lands in payrollState. In the A3 row the "1" stands one place earlier and lands in state,
    // which the check must ignore.
    addPeriod({"A2", "2024", " 5", "01", "", "", "1"});   // payroll closed
    addPeriod({"A3", "2024", " 5", "01", "", "1", ""});   // closed for billing, payroll open
    addPeriod({"A4", "2024", "05", "01"});                // another spelling of the month
    addPeriod({"A5", "2024", " 6", "01"});
  }
  void TearDown() override {
    // Empty counts as off, so a test that sets no switch starts from the full list.
    GLO.IND_CONVENIO = "";
    CalendarTest::TearDown();
  }
  TestDisplay::Run open(const std::string& year, const std::string& month, const std::string& period,
                        std::string* chosen = nullptr) {
    // The parameters are captured by value because the procedure may still be running after open
    // has returned. The chosen code is copied inside the run, since the CNV buffer belongs to the
    // thread that called the procedure; read it only after join.
    return runRequest(SelectRecord, {}, [year, month, period, chosen] {
      SlcCnvAb(year.c_str(), month.c_str(), period.c_str());
      if (chosen) *chosen = CNV.CONVENIO.clip();
    });
  }
  Lines listed(const std::string& switchValue, const std::string& year, const std::string& month,
               const std::string& period) {
    // The switch must be set before the procedure starts, and the column read before the window
    // closes. Joining before the return keeps one case from overlapping the next.
    GLO.IND_CONVENIO = switchValue;
    auto run = open(year, month, period);
    auto w = ui.waitWindow(kList);
    Lines shown = w.column("?Browse:1", 1);
    w.press("?Close");
    run.join();
    return shown;
  }
};

TEST_P(SlcCnvAbTest, WithTheSwitchOnOnlyAgreementsWhosePeriodHasAnOpenPayrollAreListed) {
  struct Case {
    const char* switchValue;
    const char* year;
    const char* month;
    const char* period;
    Lines shown;
  };
  const Lines all{"A1", "A2", "A3", "A4", "A5"};
  // Empty, "0" and "abc" leave the switch off, and then even the impossible period 1999/xx lists
  // all five. "1", "2" and " 1" turn it on, so a plain comparison with "1" would fail two of these
  // rows.
  const std::vector<Case> cases{
      {"0", "2024", " 5", "01", all},
      {"", "1999", "xx", "", all},
      {"abc", "2024", " 5", "01", all},
      {"1", "2024", " 5", "01", {"A1", "A3"}},
      {"2", "2024", "05", "01", {"A4"}},  // parameters compared as spelled
      {" 1", "2024", " 6", "01", {"A5"}},
      {"1", "2024", " 7", "01", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("switch '") + c.switchValue + "' " + c.year + "/" + c.month + "/" + c.period);
    EXPECT_EQ(listed(c.switchValue, c.year, c.month, c.period), c.shown);
  }
}

TEST_P(SlcCnvAbTest, TheWindowIsTheAgreementSelectAndAnswersTheChosenAgreement) {
  GLO.IND_CONVENIO = "1";
  std::string chosen;
  auto run = open("2024", " 5", "01", &chosen);
  auto w = ui.waitWindow(kList);
  EXPECT_EQ(w.state().help, "Qt1cv:SlcCnv");
  EXPECT_EQ(w.headers("?Browse:1"), (Lines{"Convenio", "Descripción", "Del", "Al", "Estrucutura",
                                           "Política de Facturación", "Formato", "Politica de Tesoreria"}));
  EXPECT_EQ(w.prompt("?CNV:DESCRIPCION"), "Decripción :");
  w.selectTab("?CurrentTab", "Por Descripcion");
  w.type("?CNV:DESCRIPCION", "Convenio A2");
  // The locator moves to the next description that is listed: "Convenio A2" is filtered out, so
  // "Convenio A3" is highlighted and becomes the answer.
  EXPECT_EQ(highlighted(w), "A3") << "A2 is not listed";
  w.press("?Select:2");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  EXPECT_EQ(chosen, "A3");
}

TEST_P(SlcCnvAbTest, ACheckTheDatabaseRefusesIsReportedOnceAndListsNothing) {
  // A period table without its columns: every period check fails.
  Access.CPV.close();
  Connection& db = Database::connection();
  db.execute("DROP TABLE CPV");
  // The table still exists but has none of the columns the check names, so the statement itself
  // fails instead of finding no row.
  db.execute("CREATE TABLE CPV (ROWID_ INTEGER)");
  GLO.IND_CONVENIO = "1";
  auto run = runRequest(SelectRecord, [] { agreementInBuffer("A1"); }, [] { SlcCnvAb("2024", " 5", "01"); });
  const std::string statement =
      " SELECT * FROM CPV  WHERE  CPV.CONVENIO = 'A1' AND  CPV.ANO = '2024' AND  CPV.MES = ' 5' AND  CPV.PERIODO = '01'";
  auto box = ui.waitMessage();
  EXPECT_NE(box.text().find(statement), std::string::npos) << box.text();
  // The clipboard must hold the statement exactly, double blanks included, while the message may
  // carry other text around it.
  EXPECT_EQ(ui.clipboard(), statement);
  box.answer(MessageButton::Ignore);
  auto w = ui.waitWindow(kList);
  EXPECT_TRUE(w.rows("?Browse:1").empty());
  // Changing tabs and typing in the locator give the list fresh reasons to check agreements; the
  // count after join proves that no second message came up.
  w.selectTab("?CurrentTab", "Por Descripcion");
  w.type("?CNV:DESCRIPCION", "Convenio");
  w.selectTab("?CurrentTab", "Por Convenio");
  w.press("?Close");
  run.join();
  EXPECT_EQ(ui.messagesShown().size(), 1u);
}

TEST_P(SlcCnvAbTest, TheHostReachesItThroughItsExportWithItsThreeParameters) {
  std::size_t count = 0;
  const ExportEntry* table = qt1cv_exports(&count);
  const ExportEntry* entry = std::find_if(table, table + count, [](const ExportEntry& e) {
    return std::string(e.name) == "QT1CV:SLCCNVAB@Fsbsbsb";
  });
  // The search compares the full name with its parameter suffix. Stopping here keeps the end of
  // the table from being dereferenced below.
  ASSERT_NE(entry, table + count);
  using Procedure = void (*)(const char*, const char*, const char*);
  // The cast must name the true signature, three C strings and no result, because the compiler
  // cannot check it.
  auto procedure = reinterpret_cast<Procedure>(entry->function);
  GLO.IND_CONVENIO = "1";
  auto run = runRequest(SelectRecord, {}, [procedure] { procedure("2024", " 6", "01"); });
  auto w = ui.waitWindow(kList);
  EXPECT_EQ(w.column("?Browse:1", 1), Lines{"A5"});
  w.press("?Close");
  run.join();
}

QT1CV_INSTANTIATE_DB_SUITE(SlcCnvAbTest);

}  // namespace
}  // namespace qt1cv
