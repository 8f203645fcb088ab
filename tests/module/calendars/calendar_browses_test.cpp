// The two calendar browses as their users work them: what each lists and in which order, the
// agreement a new period gets, the lookup answers, and the update buttons by rights.
#include <gtest/gtest.h>

#include "module/calendars/calendar_fixture.h"
#include "module/calendars/calendars.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
using Rows = std::vector<Lines>;
const char* kList = "Calendarios de Proceso";
const char* kForm = "Registro de Calendarios de Proceso";

class CalendarBrowsesTest : public CalendarTest {
 protected:
  void SetUp() override {
    CalendarTest::SetUp();
    addAgreement("A1", "Aseo Sede Norte");
    addAgreement("B2", "Personal Colegio");
    // The periods go in out of order, October before September and 02 before 01, so a sorted list
    // cannot come from the order of insertion.
    addPeriod({"A1", "2024", "10", "01", "Octubre"});
    // Months are two characters wide and sort as text: " 9" comes before "10" because a blank
    // sorts before "1", whereas "9" would come after it.
    addPeriod({"A1", "2024", " 9", "02", "Septiembre 2"});
    addPeriod({"A1", "2024", " 9", "01", "Septiembre", "1"});
    addPeriod({"B2", "2023", "12", "01", "Diciembre"});
    addPeriod({"A1", "2025", " 1", "01", "Enero"});
  }
  // The calendar of the agreement `code` (with `name`) as the hub opens it.
  TestDisplay::Run ofAgreement(int request, const std::string& code, const std::string& name = {}) {
    // The agreement is put in the buffer by the run itself, since each thread has its own CNV
    // buffer. Both strings are captured by value because the run outlives this call.
    return runRequest(request, [code, name] { agreementInBuffer(code, name); }, BrwCPVCVN);
  }
};

TEST_P(CalendarBrowsesTest, TheCalendarOfOneAgreementListsItsPeriodsInYearMonthAndPeriodOrder) {
  auto run = ofAgreement(0, "A1", "Aseo Sede Norte");
  auto w = ui.waitWindow(kList);
  EXPECT_EQ(w.state().help, "Qt1cv:BrwCPVCVN");
  EXPECT_EQ(w.text("?CNV:CONVENIO"), "A1");
  EXPECT_EQ(w.text("?CNV:DESCRIPCION"), "Aseo Sede Norte");
  EXPECT_EQ(w.text("?Tab:1"), "Por Período");
  EXPECT_EQ(w.headers("?Browse:1"), (Lines{"Año", "Mes", "Periodo", "Descripcion", "Covenio", "Nomina",
                                           "Fecha Inicial", "Fecha Final", "Mensaje"}));
  // The state is kept in a variable because the columns reference below points into it.
  const auto s = w.state();
  const auto& columns = s.find("?Browse:1")->list.columns;
  // These indexes count from 0 while w.column counts from 1: columns[4] and w.column("?Browse:1",
  // 5) are the same column. The column given to highlighted also counts from 0, so 3 there is the
  // description.
  EXPECT_EQ(columns[0].group, "Período");
  EXPECT_EQ(columns[4].group, "Estados");
  EXPECT_EQ(columns[7].group, "Fecha");
  EXPECT_EQ(w.column("?Browse:1", 4), (Lines{"Septiembre", "Septiembre 2", "Octubre", "Enero"}));
  EXPECT_EQ(w.column("?Browse:1", 5), (Lines{"1", "", "", ""}));
  // Request 0 is a plain browse, so there is nobody to answer and the select button is hidden.
  EXPECT_TRUE(w.hidden("?Select:2"));
  w.type("?CPV:ANO", "2025");
  EXPECT_EQ(highlighted(w, "?Browse:1", 3), "Enero");
  w.press("?Close");
  run.join();
  EXPECT_EQ(response, RequestCancelled);
}

TEST_P(CalendarBrowsesTest, ANewPeriodBelongsToTheAgreementTheCalendarOpenedOn) {
  // ZZ is not in CNV: each row's agreement lookup clears the CNV buffer, yet the list, its header
  // and a new period stay on ZZ. C3 exists and has no period yet.
  addPeriod({"ZZ", "2024", " 1", "01", "Huerfano"});
  addAgreement("C3", "Suministros");
  struct Case {
    const char* code;
    const char* name;
    Lines before;
  };
  // The two cases are opposites: ZZ has a period but no agreement record, C3 has an agreement
  // record but no period. Neither the rows' lookup nor an empty list may lose the agreement the
  // browse was opened on.
  const std::vector<Case> cases{{"ZZ", "Sin maestro", {"Huerfano"}}, {"C3", "Suministros", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    auto run = ofAgreement(0, c.code, c.name);
    auto w = ui.waitWindow(kList);
    EXPECT_EQ(w.column("?Browse:1", 4), c.before);
    // The form is given no agreement by the test; the code has to come from the browse that calls
    // it.
    w.press("?Insert:3");
    auto f = ui.waitWindow(kForm);
    f.type("?CPV:ANO", "2030");
    f.type("?CPV:MES", "2");
    f.type("?CPV:PERIODO", "01");
    f.type("?CPV:DESCRIPCION", "Nuevo");
    f.press("?OK");
    w = ui.waitWindow(kList);
    EXPECT_EQ(w.text("?CNV:CONVENIO"), c.code);
    EXPECT_EQ(w.text("?CNV:DESCRIPCION"), c.name);
    Lines after = c.before;
    // The new row is expected last because 2030 sorts after the year of the existing period.
    after.push_back("Nuevo");
    EXPECT_EQ(w.column("?Browse:1", 4), after);
    w.press("?Close");
    run.join();
    // The month was typed as "2" but is looked up as " 2", the two-character form in which it is
    // stored. Finding it under c.code proves that the agreement was saved with the period.
    EXPECT_TRUE(storedPeriod(c.code, "2030", " 2", "01"));
  }
}

TEST_P(CalendarBrowsesTest, CalledToSelectEachBrowseAnswersTheHighlightedPeriodOrCancelled) {
  struct Case {
    std::function<void()> procedure;
    int row;
    const char* agreement;
    const char* month;
  };
  // Row 3 of A1's calendar is October, after the two September periods. Row 1 of the browse of all
  // periods is A1's first September, because that browse opens in agreement order.
  const std::vector<Case> cases{{BrwCPVCVN, 3, "A1", "10"}, {BrwCPV, 1, "A1", " 9"}};
  for (const auto& c : cases) {
    std::string agreement, month;
    // The lambda writes to the local strings by reference, so join must come before they are read
    // or go out of scope. The buffer is copied inside the run because it belongs to that thread.
    auto chosen = runRequest(SelectRecord, [] { agreementInBuffer("A1"); }, [&] {
      c.procedure();
      agreement = CPV.CONVENIO.clip();
      month = CPV.MES.str();
    });
    auto w = ui.waitWindow(kList);
    EXPECT_FALSE(w.hidden("?Select:2"));
    EXPECT_EQ(w.text("?Select:2"), "&Seleccionar");
    w.chooseRow("?Browse:1", c.row);
    w.press("?Select:2");
    chosen.join();
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_EQ(agreement, c.agreement);
    EXPECT_EQ(month, c.month);

    // The first run left RequestCompleted in response, so the second shows that closing without a
    // choice really sets the answer anew.
    auto closed = runRequest(SelectRecord, [] { agreementInBuffer("A1"); }, c.procedure);
    ui.waitWindow(kList).press("?Close");
    closed.join();
    EXPECT_EQ(response, RequestCancelled);
  }
}

TEST_P(CalendarBrowsesTest, TheBrowseOfAllPeriodsSortsByAgreementOrByPeriodAsItsTabsSay) {
  // No agreement GONE exists, so its row must stay in the list with an empty agreement name.
  addPeriod({"GONE", "2024", " 5", "01", "Sin convenio"});
  auto run = runRequest(0, {}, BrwCPV);
  auto w = ui.waitWindow(kList);
  EXPECT_EQ(w.state().help, "Qt1cv:BrwCPV");
  EXPECT_EQ(w.text("?Tab:1"), "Por  Nómina");
  EXPECT_EQ(w.headers("?Browse:1"), (Lines{"Convenio", "Descripción", "Año", "Mes", "Periodo", "Descripcion",
                                           "Estado", "Fecha Inicial", "Fecha Final", "Mensaje"}));
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"A1", "A1", "A1", "A1", "B2", "GONE"}));
  EXPECT_EQ(w.column("?Browse:1", 2), (Lines{"Aseo Sede Norte", "Aseo Sede Norte", "Aseo Sede Norte",
                                             "Aseo Sede Norte", "Personal Colegio", ""}));
  w.type("?CPV:CONVENIO", "B");
  EXPECT_EQ(highlighted(w), "B2");

  w.selectTab("?CurrentTab", "Por Período");
  // Now the year leads and the agreement no longer counts: B2's 2023/12 comes first, then GONE's
  // 2024/" 5", then A1's periods from 2024/" 9" to 2025/" 1".
  EXPECT_EQ(w.column("?Browse:1", 6),
            (Lines{"Diciembre", "Sin convenio", "Septiembre", "Septiembre 2", "Octubre", "Enero"}));
  // Typing "B" had highlighted B2's only period, December, which was fifth in agreement order and
  // is first here. The highlight follows the record, not the row number.
  EXPECT_EQ(highlighted(w, "?Browse:1", 5), "Diciembre") << "the highlighted period stays highlighted";
  w.type("?CPV:ANO", "2025");
  EXPECT_EQ(highlighted(w, "?Browse:1", 5), "Enero");
  w.press("?Close");
  run.join();
}

TEST_P(CalendarBrowsesTest, APeriodAddedFromTheBrowseOfAllPeriodsTakesTheAgreementTyped) {
  auto run = runRequest(0, {}, BrwCPV);
  auto w = ui.waitWindow(kList);
  w.press("?Insert:3");
  auto f = ui.waitWindow(kForm);
  f.type("?CPV:CONVENIO", "B2");
  f.type("?CPV:ANO", "2024");
  f.type("?CPV:MES", "1");
  f.type("?CPV:PERIODO", "1");
  f.press("?OK");
  w = ui.waitWindow(kList);
  EXPECT_EQ(highlighted(w), "B2");
  // B2 already has a period of 2023, so the year tells that the highlight is on the new one.
  EXPECT_EQ(highlighted(w, "?Browse:1", 2), "2024");
  w.press("?Close");
  run.join();
  // Both the month and the period were typed as "1" and are stored as " 1". The call also loads
  // the record into CPV, which the next line reads.
  ASSERT_TRUE(storedPeriod("B2", "2024", " 1", " 1"));
  // No date was typed: the last day of January comes from the year and month.
  EXPECT_EQ(CPV.F_FIN.lng(), makeDate(1, 31, 2024));
}

TEST_P(CalendarBrowsesTest, TheUpdateButtonsFollowTheRightsAndNoFlagsMeansTheFormOnlyShows) {
  // The first three flags stand for insert, change and delete in that order, as the visible
  // buttons below show: only the second is set, so only Change remains.
  actAs("clerk", "CAJA", {{"Qt1cv:BrwCPVCVN", {false, true, false, false}}, {"Qt1cv:frmCPVCVN", {true, true, true, false}}});
  auto limited = ofAgreement(0, "A1");
  auto w = ui.waitWindow(kList);
  EXPECT_TRUE(w.hidden("?Insert:3"));
  EXPECT_FALSE(w.hidden("?Change:3"));
  EXPECT_TRUE(w.hidden("?Delete:3"));
  w.press("?Close");
  limited.join();

  // With no flag set at all the buttons are not hidden. Insert can be pressed, but the form opens
  // as "View Record", although the form's own rights are the same as the clerk's above.
  actAs("viewer", "VER", {{"Qt1cv:BrwCPVCVN", {false, false, false, false}}, {"Qt1cv:frmCPVCVN", {true, true, true, false}}});
  long before = periodCount();
  auto viewing = ofAgreement(0, "A1");
  w = ui.waitWindow(kList);
  EXPECT_FALSE(w.hidden("?Insert:3"));
  w.press("?Insert:3");
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.status(1), "View Record");
  f.type("?CPV:ANO", "2031");
  f.press("?OK");
  w = ui.waitWindow(kList);
  w.press("?Close");
  viewing.join();
  // Typing a year and pressing OK in a form opened this way must add no record, hence the
  // comparison with the count taken before.
  EXPECT_EQ(periodCount(), before);
}

QT1CV_INSTANTIATE_DB_SUITE(CalendarBrowsesTest);

}  // namespace
}  // namespace qt1cv
