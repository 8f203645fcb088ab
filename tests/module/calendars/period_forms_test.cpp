// The two period forms as their users meet them: the window, the dates a new period takes from
// its month, the month and period kept in two characters, the date buttons, the agreement of
// each form, and the field history of the form of one agreement.
#include <gtest/gtest.h>

#include "module/calendars/calendars.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/keys.h"
#include "module/calendars/calendar_fixture.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
const char* kForm = "Registro de Calendarios de Proceso";

class PeriodFormsTest : public CalendarTest {
 protected:
  void SetUp() override {
    CalendarTest::SetUp();
    addAgreement("A1", "Aseo Sede Norte");
  }
  // The form of one agreement, called as its browse calls it: the period (or, for an insert,
  // only its agreement) in the CPV buffer.
  TestDisplay::Run ofAgreement(int request, const PeriodRow& p) {
    return runRequest(
        request,
        [p, request] {
          // An insert gets a cleared buffer so that nothing from an earlier record reaches the new
          // period. For the other requests the record must already be stored, because the result
          // of the fetch is not checked here.
          if (request == InsertRecord) {
            CPV.clear();
            CPV.CONVENIO = p.agreement;
          } else {
            storedPeriod(p.agreement, p.year, p.month, p.period);
          }
        },
        frmCPVCVN);
  }
  TestDisplay::Run withAgreementEntry(int request, const PeriodRow& p = {}) {
    // For an insert the buffer is left alone and p is not used: this form asks for the agreement
    // in its own entry.
    return runRequest(
        request, [p, request] { if (request != InsertRecord) storedPeriod(p.agreement, p.year, p.month, p.period); },
        frmCPV);
  }
};

TEST_P(PeriodFormsTest, BothFormsShowTheirTabsPromptsAndStatusTexts) {
  struct Case {
    std::function<void()> procedure;
    const char* help;
    bool agreementEntry;
    const char* stateStatus;
  };
  // One flag covers all three differences in controls: frmCPV has the agreement entry and its
  // lookup button but no payroll state, and frmCPVCVN has it the other way round. The status texts
  // differ only in their capitals.
  const std::vector<Case> cases{{frmCPVCVN, "Qt1cv:frmCPVCVN", false, "''-Normal;1-Cerrado"},
                                {frmCPV, "Qt1cv:frmCPV", true, "''-NORMAL;1-CERRADO"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.help);
    auto run = runRequest(InsertRecord, [] { CPV.clear(); }, c.procedure);
    auto f = ui.waitWindow(kForm);
    EXPECT_EQ(f.state().help, c.help);
    EXPECT_EQ(f.text("?Tab:1"), "General");
    EXPECT_EQ(f.text("?Tab:2"), "Condicionadores ");
    EXPECT_EQ(f.text("?Tab:3"), "Variables");
    EXPECT_EQ(f.has("?CPV:CONVENIO"), c.agreementEntry);
    EXPECT_EQ(f.has("?CallLookup"), c.agreementEntry);
    EXPECT_EQ(f.has("?CPV:ESTADO_NOM"), !c.agreementEntry);
    EXPECT_EQ(f.prompt("?CPV:ANO"), "Periodo :");
    EXPECT_EQ(f.prompt("?CPV:MES"), "Mes");
    EXPECT_EQ(f.prompt("?CPV:PERIODO"), "Periodo");
    EXPECT_EQ(f.prompt("?CPV:F_CIERRE"), "Fecha de Cierre :");
    EXPECT_EQ(f.prompt("?CPV:CON_PER_10"), "Condicionador 10 :");
    EXPECT_EQ(f.prompt("?CPV:VAR_PER_01"), "Variable 01 :");
    EXPECT_EQ(f.text("?String:Variables"), "Variables de Período");
    // The state is kept in a variable because find returns pointers into it.
    const auto s = f.state();
    EXPECT_EQ(s.find("?CPV:ESTADO")->status, c.stateStatus);
    // The conditioner texts number without a leading zero ("# 9") while the variable texts pad
    // theirs ("# 03"), so one shared numbering rule would break one of them.
    EXPECT_EQ(s.find("?CPV:CON_PER_09")->status, "Condicionador # 9");
    EXPECT_EQ(s.find("?CPV:CON_PER_10")->status, "Condicionador # 10");
    EXPECT_EQ(s.find("?CPV:VAR_PER_03")->status, "Variable de Periodo # 03");
    EXPECT_EQ(f.status(1), "Insertando Calendario de Procesos");
    f.press("?Cancel");
    run.join();
    EXPECT_EQ(response, RequestCancelled);
  }
}

TEST_P(PeriodFormsTest, ANewPeriodTakesItsEmptyDatesFromTheMonth) {
  struct Case {
    const char* year;
    const char* month;
    const char* start;
    const char* end;
    const char* storedMonth;
  };
  // A valid year and month give the first and last day: 2024/2 gives 01.02 to 29.02, 2023/2 ends
  // on 28.02. When either part is missing or out of range, all three dates stay empty, yet the
  // month is still moved to the right of its two characters, so "x" becomes " x". "04" already
  // fills both and keeps its zero.
  const std::vector<Case> cases{
      {"2024", "2", "01.02.2024", "29.02.2024", " 2"},   // leap year
      {"2023", "2", "01.02.2023", "28.02.2023", " 2"},
      {"2024", "12", "01.12.2024", "31.12.2024", "12"},  // December ends in the same year
      {"9999", "12", "01.12.9999", "31.12.9999", "12"},  // the last month of the calendar
      {"2024", "04", "01.04.2024", "30.04.2024", "04"},
      {"", "3", "", "", " 3"},                           // month typed before the year
      {"2024", "13", "", "", "13"},
      {"2024", "0", "", "", " 0"},
      {"2024", "x", "", "", " x"},
      {"1800", "5", "", "", " 5"},
      {"20a4", "5", "", "", " 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "/" + c.month);
    auto run = ofAgreement(InsertRecord, {"A1", "", "", ""});
    auto f = ui.waitWindow(kForm);
    // The year goes in before the month because accepting the month is what fills the dates. In
    // the case with an empty year the month is accepted with no year to go with it.
    if (*c.year) f.type("?CPV:ANO", c.year);
    f.type("?CPV:MES", c.month);
    EXPECT_EQ(f.text("?CPV:F_INI"), c.start);
    EXPECT_EQ(f.text("?CPV:F_FIN"), c.end);
    // The closing date defaults to the first day of the month, not the last.
    EXPECT_EQ(f.text("?CPV:F_CIERRE"), c.start);
    EXPECT_EQ(f.text("?CPV:MES"), c.storedMonth);
    f.press("?Cancel");
    run.join();
  }
}

TEST_P(PeriodFormsTest, DatesAlreadyFilledStayWhenTheMonthIsAcceptedOrChanged) {
  auto run = ofAgreement(InsertRecord, {"A1", "", "", ""});
  auto f = ui.waitWindow(kForm);
  f.type("?CPV:ANO", "2024");
  // The end date is typed before the month, so when the month is accepted only the start and
  // closing dates are empty and take a default.
  f.type("?CPV:F_FIN", "15.03.2024");
  f.type("?CPV:MES", "3");
  EXPECT_EQ(f.text("?CPV:F_INI"), "01.03.2024");
  EXPECT_EQ(f.text("?CPV:F_FIN"), "15.03.2024");
  EXPECT_EQ(f.text("?CPV:F_CIERRE"), "01.03.2024");
  // By now all three dates are filled, so July replaces the month alone. The dates stay in March
  // even though the stored key below says " 7".
  f.type("?CPV:MES", "7");  // changed after the defaults
  EXPECT_EQ(f.text("?CPV:F_INI"), "01.03.2024");
  EXPECT_EQ(f.text("?CPV:MES"), " 7");
  f.type("?CPV:PERIODO", "1");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(storedPeriod("A1", "2024", " 7", " 1"));
  EXPECT_EQ(CPV.F_INI.lng(), makeDate(3, 1, 2024));
  EXPECT_EQ(CPV.F_FIN.lng(), makeDate(3, 15, 2024));
  EXPECT_EQ(CPV.F_CIERRE.lng(), makeDate(3, 1, 2024));
}

TEST_P(PeriodFormsTest, AChangedPeriodKeepsItsDatesAndStoresTheMonthInTwoCharacters) {
  addPeriod({"A1", "2024", " 3", "01"});
  // Loading the record first makes the update below change this row. The start date is set and the
  // end date left at 0, which the form shows as empty, so there is a gap that a default could
  // wrongly fill.
  ASSERT_TRUE(storedPeriod("A1", "2024", " 3", "01"));
  CPV.F_INI = makeDate(3, 1, 2024);
  CPV.F_FIN = 0L;
  ASSERT_EQ(Access.CPV.update(), Level::Benign);
  auto run = ofAgreement(ChangeRecord, {"A1", "2024", " 3", "01"});
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.status(1), "Cambiando Calendario de Procesos");
  // On an insert this month would give an end date of 30.04.2024; on a change the entry must stay
  // empty.
  f.type("?CPV:MES", "4");
  EXPECT_EQ(f.text("?CPV:MES"), " 4");
  EXPECT_EQ(f.text("?CPV:F_FIN"), "") << "only a new period takes dates from its month";
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  // The month is part of the key, so the record is now found under " 4" while its start date is
  // still the one from March.
  ASSERT_TRUE(storedPeriod("A1", "2024", " 4", "01"));
  EXPECT_EQ(CPV.F_INI.lng(), makeDate(3, 1, 2024));
  EXPECT_EQ(CPV.F_FIN.lng(), 0);
}

TEST_P(PeriodFormsTest, APeriodOfOneCharacterGetsALeadingBlankAndDiffersFromItsZeroPaddedSpelling) {
  // "5" is stored as " 5" and "05" stays as typed. They are two different keys, so the second
  // insert is not refused as a duplicate and the count ends at 2.
  for (const char* period : {"5", "05"}) {
    auto run = ofAgreement(InsertRecord, {"A1", "", "", ""});
    auto f = ui.waitWindow(kForm);
    f.type("?CPV:ANO", "2024");
    f.type("?CPV:MES", "10");
    f.type("?CPV:PERIODO", period);
    f.press("?OK");
    run.join();
    EXPECT_EQ(response, RequestCompleted) << period;
  }
  EXPECT_TRUE(storedPeriod("A1", "2024", "10", " 5"));
  EXPECT_TRUE(storedPeriod("A1", "2024", "10", "05"));
  EXPECT_EQ(periodCount(), 2);
}

TEST_P(PeriodFormsTest, EachDateButtonOpensThePickerOnItsOwnDateAndStoresTheChoice) {
  struct Case {
    const char* button;
    const char* entry;
  };
  const std::vector<Case> cases{{"?Button6", "?CPV:F_INI"}, {"?Button4", "?CPV:F_FIN"}, {"?Button5", "?CPV:F_CIERRE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The picker is handed a day number, so -1 cannot be mistaken for the expected date if a
    // button never calls it.
    long given = -1;
    // The picker answers a date other than the one it is given, so the test can tell what went in
    // from what came back. It is set again on each turn because it writes to that turn's variable.
    ui.setDatePicker([&given](long day) {
      given = day;
      return makeDate(6, 30, 2031);
    });
    auto run = ofAgreement(InsertRecord, {"A1", "", "", ""});
    auto f = ui.waitWindow(kForm);
    // Only the entry under test holds this date, so a button wired to another entry would pass on
    // a different day.
    f.type(c.entry, "10.10.2030");
    f.press(c.button);
    EXPECT_EQ(given, makeDate(10, 10, 2030));
    EXPECT_EQ(f.text(c.entry), "30.06.2031");
    f.press("?Cancel");
    run.join();
  }
}

TEST_P(PeriodFormsTest, TheFormOfOneAgreementShowsItAboveTheTabsAndSavesThePeriodUnderIt) {
  struct Case {
    const char* agreement;
    const char* shownCode;
    const char* shownName;
  };
  // ZZ has no agreement record: the code and name above the tabs stay empty, but the period must
  // still be saved under the ZZ that the caller left in the CPV buffer.
  const std::vector<Case> cases{{"A1", "A1", "Aseo Sede Norte"}, {"ZZ", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.agreement);
    auto run = ofAgreement(InsertRecord, {c.agreement, "", "", ""});
    auto f = ui.waitWindow(kForm);
    EXPECT_EQ(f.text("?CNV:CONVENIO"), c.shownCode);
    EXPECT_EQ(f.text("?CNV:DESCRIPCION"), c.shownName);
    f.type("?CPV:ANO", "2025");
    f.type("?CPV:MES", "1");
    f.type("?CPV:PERIODO", "1");
    f.press("?OK");
    run.join();
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_TRUE(storedPeriod(c.agreement, "2025", " 1", " 1"));
  }
}

TEST_P(PeriodFormsTest, TheHistoryKeyPutsBackTheLastSavedPeriodOfTheThread) {
  // Both forms are called one after the other in a single run, because the history is kept for the
  // thread; two separate runs would not show it.
  TestDisplay::Run run = ui.start([this] {
    for (int i = 0; i < 2; ++i) {
      CPV.clear();
      CPV.CONVENIO = "A1";
      GlobalRequest = InsertRecord;
      frmCPVCVN();
      response = GlobalResponse;
    }
  });
  auto first = ui.waitWindow(kForm);
  // Nothing has been saved on this thread yet, so the key leaves the entry empty.
  first.key(KeyCode::FieldHistory, "?CPV:DESCRIPCION");
  EXPECT_EQ(first.text("?CPV:DESCRIPCION"), "");
  first.type("?CPV:ANO", "2024");
  first.type("?CPV:MES", "6");
  first.type("?CPV:DESCRIPCION", "Junio");
  first.press("?OK");
  auto second = ui.waitWindow(kForm);
  second.key(KeyCode::FieldHistory, "?CPV:DESCRIPCION");
  EXPECT_EQ(second.text("?CPV:DESCRIPCION"), "Junio");
  // The end date was never typed in the first form; it came from June 2024. The history therefore
  // gives back the saved record and not just what was entered.
  second.key(KeyCode::FieldHistory, "?CPV:F_FIN");
  EXPECT_EQ(second.text("?CPV:F_FIN"), "30.06.2024");
  second.press("?Cancel");
  run.join();
}

TEST_P(PeriodFormsTest, TheAgreementEntryIsCheckedAndAnUnknownCodeOpensTheAgreementLookup) {
  addAgreement("B2", "Personal Colegio");
  auto run = withAgreementEntry(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?CPV:CONVENIO", "A1");
  // A known code is accepted silently: the form is still the only open window.
  EXPECT_EQ(ui.openWindows(), Lines{kForm});
  f.type("?CPV:CONVENIO", "NO-EXISTE");
  // Closing the lookup without a choice keeps the unknown code in the entry and returns the focus
  // there, so the user cannot pass over it unnoticed.
  closeLookup("Convenios de Facturacion", kForm);
  EXPECT_EQ(f.focus(), "?CPV:CONVENIO");
  EXPECT_EQ(f.text("?CPV:CONVENIO"), "NO-EXISTE");
  // The same code is typed again to run the check once more and open the lookup a second time. Row
  // 2 is B2, after A1.
  f.type("?CPV:CONVENIO", "NO-EXISTE");
  chooseInLookup("Convenios de Facturacion", 2, kForm);
  EXPECT_EQ(f.text("?CPV:CONVENIO"), "B2");
  f.type("?CPV:ANO", "2024");
  f.type("?CPV:MES", "1");
  f.type("?CPV:PERIODO", "01");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(storedPeriod("B2", "2024", " 1", "01"));
  EXPECT_EQ(CPV.DESCRIPCION.clip(), "") << "nothing but the code is copied from the agreement";
}

TEST_P(PeriodFormsTest, TheFormWithTheAgreementEntryKeepsThePayrollStateItDoesNotShow) {
  // The last "1" marks the payroll as closed, a field that this form has no control for.
  addPeriod({"A1", "2024", " 1", "01", "Enero", "", "1"});
  auto run = withAgreementEntry(ChangeRecord, {"A1", "2024", " 1", "01"});
  auto f = ui.waitWindow(kForm);
  // Changing the other state forces a real save. The payroll state can only survive it if the form
  // writes back the value it loaded with the record.
  f.type("?CPV:ESTADO", "1");
  f.press("?OK");
  run.join();
  ASSERT_TRUE(storedPeriod("A1", "2024", " 1", "01"));
  EXPECT_EQ(CPV.ESTADO.clip(), "1");
  EXPECT_EQ(CPV.ESTADO_NOM.clip(), "1");
}

TEST_P(PeriodFormsTest, APeriodOpenedToViewOnlyCloses) {
  addPeriod({"A1", "2024", " 1", "01", "Enero"});
  auto run = ofAgreement(ViewRecord, {"A1", "2024", " 1", "01"});
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.status(1), "View Record");
  f.type("?CPV:DESCRIPCION", "Cambiada");
  f.press("?OK");
  run.join();
  // OK in a view answers like a cancel, so a caller does not take the typed text for a saved
  // change.
  EXPECT_EQ(response, RequestCancelled);
  // The record is fetched again so that the description is checked against the database and not
  // against what the form held.
  ASSERT_TRUE(storedPeriod("A1", "2024", " 1", "01"));
  EXPECT_EQ(CPV.DESCRIPCION.clip(), "Enero");
}

QT1CV_INSTANTIATE_DB_SUITE(PeriodFormsTest);

}  // namespace
}  // namespace qt1cv
