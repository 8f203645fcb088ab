// The selects of periods: the periods of the agreement in the buffer (all, or only the open
// ones), and the agreements with the periods of the highlighted one.
#include <gtest/gtest.h>

#include "module/calendars/calendar_fixture.h"
#include "module/calendars/calendars.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
const char* kPeriods = "Calendarios de Facturación";
const char* kAgreements = "Convenios de Facturacion";

class PeriodSelectsTest : public CalendarTest {
 protected:
  void SetUp() override {
    CalendarTest::SetUp();
    addAgreement("A1", "Aseo Sede Norte");
    addAgreement("B2", "Personal Colegio");
    addAgreement("C3", "Suministros");
    // A1's only open period lies between two closed ones, so the filter has to drop rows on both
    // sides of it. C3 has no period, and ZZ has a period without an agreement record.
    addPeriod({"A1", "2024", " 9", "01", "Septiembre", "1"});
    addPeriod({"A1", "2024", "10", "01", "Octubre"});
    addPeriod({"A1", "2024", "11", "01", "Noviembre", "1"});
    addPeriod({"B2", "2023", "12", "01", "Diciembre"});
    addPeriod({"ZZ", "2024", " 1", "01", "Huerfano"});
  }
  // What the procedure leaves in the CNV and CPV buffers. The two agreement codes are kept apart
  // because they can differ, as they do for ZZ.
  struct Chosen {
    std::string agreementInCnv, periodAgreement, month;
  };
  TestDisplay::Run select(std::function<void()> procedure, const std::string& agreement, Chosen& out) {
    // The name put in the buffer, "Nombre A1", is not the stored "Aseo Sede Norte", so the
    // window's header shows which of the two it uses.
    return runRequest(SelectRecord, [agreement] { agreementInBuffer(agreement, "Nombre " + agreement); },
                      [procedure, &out] {
                        procedure();
                        // The copy is made on the run's own thread, whose buffers the test cannot
                        // see. It writes through a reference, so out must live until join and be
                        // read only afterwards.
                        out = {CNV.CONVENIO.clip(), CPV.CONVENIO.clip(), CPV.MES.str()};
                      });
  }
};

TEST_P(PeriodSelectsTest, TheOpenPeriodSelectHidesClosedPeriodsThatTheOtherShowsWithTheirState) {
  struct Case {
    std::function<void()> procedure;
    const char* help;
    Lines descriptions;
    Lines states;
  };
  const std::vector<Case> cases{
      {SlcCPV, "Qt1cv:SlcCPV", {"Septiembre", "Octubre", "Noviembre"}, {"1", "", "1"}},
      {SlcCPVa, "Qt1cv:SlcCPVa", {"Octubre"}, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.help);
    Chosen out;
    auto run = select(c.procedure, "A1", out);
    auto w = ui.waitWindow(kPeriods);
    EXPECT_EQ(w.state().help, c.help);
    EXPECT_EQ(w.text("?CNV:CONVENIO"), "A1");
    EXPECT_EQ(w.text("?CNV:DESCRIPCION"), "Nombre A1");
    EXPECT_EQ(w.headers("?Browse:1"), (Lines{"Año", "Mes", "Periodo", "Descripcion", "Estado", "Fecha Inicial",
                                             "Fecha Final", "Mensaje"}));
    EXPECT_EQ(w.column("?Browse:1", 4), c.descriptions);
    EXPECT_EQ(w.column("?Browse:1", 5), c.states);
    // The last row is chosen in both cases: row 3, November, in the full list and row 1, October,
    // in the open one. The expected month below follows from that.
    w.chooseRow("?Browse:1", static_cast<int>(c.descriptions.size()));
    w.press("?Select:2");
    run.join();
    EXPECT_EQ(response, RequestCompleted);
    EXPECT_EQ(out.periodAgreement, "A1");
    EXPECT_EQ(out.agreementInCnv, "A1");
    EXPECT_EQ(out.month, c.descriptions.size() == 1 ? "10" : "11");
  }
}

TEST_P(PeriodSelectsTest, APeriodSelectStaysOnTheAgreementItOpenedOnThoughCnvDoesNotHoldIt) {
  Chosen out;
  auto run = select(SlcCPV, "ZZ", out);
  auto w = ui.waitWindow(kPeriods);
  EXPECT_EQ(w.column("?Browse:1", 4), Lines{"Huerfano"});
  EXPECT_EQ(w.text("?CNV:CONVENIO"), "ZZ");
  // Typing in the locator makes the list position itself again, after the row's lookup has already
  // failed to find ZZ. It must not fall back to an empty agreement.
  w.type("?CPV:ANO", "2024");
  EXPECT_EQ(w.column("?Browse:1", 4), Lines{"Huerfano"});
  w.press("?Select:2");
  run.join();
  EXPECT_EQ(out.periodAgreement, "ZZ");
  // The agreement of the chosen period can therefore be read from CPV but not from CNV when its
  // record is missing.
  EXPECT_EQ(out.agreementInCnv, "") << "the row's agreement lookup found none";
}

TEST_P(PeriodSelectsTest, AnEmptyOrUnknownAgreementListsNothingAndSalirCancels) {
  // An empty code must not be taken as "no filter": the list stays empty just as for C3, although
  // other agreements have open periods.
  for (const char* agreement : {"", "C3"}) {
    Chosen out;
    auto run = select(SlcCPVa, agreement, out);
    auto w = ui.waitWindow(kPeriods);
    EXPECT_TRUE(w.rows("?Browse:1").empty()) << agreement;
    // Select has no row to answer with, so it must neither close the window nor report a completed
    // request.
    w.press("?Select:2");
    EXPECT_TRUE(w.isOpen()) << "nothing to choose";
    w.press("?Close");
    run.join();
    EXPECT_EQ(response, RequestCancelled);
  }
}

TEST_P(PeriodSelectsTest, ThePeriodListFollowsTheHighlightedAgreement) {
  auto run = runRequest(0, {}, SlcCPV_CNV);
  auto w = ui.waitWindow(kAgreements);
  EXPECT_EQ(w.state().help, "Qt1cv:SlcCPV_CNV");
  EXPECT_EQ(w.headers("?Browse:1"), (Lines{"Convenio", "Descripción", "Política de Facturación", "Formato"}));
  EXPECT_EQ(w.headers("?List"),
            (Lines{"Año", "Mes", "Periodo", "Descripcion", "Mensaje", "Fecha Inicial", "Fecha Final"}));
  EXPECT_EQ(w.text("?Tab:Periodos"), "Periodos");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"A1", "B2", "C3"}));
  EXPECT_EQ(w.column("?List", 4), (Lines{"Septiembre", "Octubre", "Noviembre"}));
  w.chooseRow("?Browse:1", 2);
  EXPECT_EQ(w.column("?List", 4), Lines{"Diciembre"});
  // C3 has no periods, so the rows of B2 must be cleared and not left standing.
  w.chooseRow("?Browse:1", 3);
  EXPECT_TRUE(w.rows("?List").empty());
  w.selectTab("?CurrentTab", "Por Descripcion");
  // Here the highlight moves through the locator on the other tab and not by choosing a row; the
  // period list has to follow it just the same.
  w.type("?CNV:DESCRIPCION", "Aseo");
  EXPECT_EQ(highlighted(w), "A1");
  EXPECT_EQ(w.column("?List", 4), (Lines{"Septiembre", "Octubre", "Noviembre"}));
  EXPECT_TRUE(w.hidden("?Select:2")) << "opened from the menu, the agreements offer no choice";
  EXPECT_FALSE(w.hidden("?Select"));
  // The two select buttons behave differently without a select request: the one for agreements
  // disappears, the one for periods stays visible but cannot be pressed.
  EXPECT_TRUE(w.disabled("?Select"));
  w.press("?Close");
  run.join();
}

TEST_P(PeriodSelectsTest, CalledToSelectItAnswersAnAgreementOrAPeriodByTheButtonPressed) {
  Chosen agreement;
  auto first = select(SlcCPV_CNV, "", agreement);
  auto w = ui.waitWindow(kAgreements);
  EXPECT_FALSE(w.hidden("?Select:2"));
  EXPECT_FALSE(w.disabled("?Select"));
  w.chooseRow("?Browse:1", 2);
  w.press("?Select:2");
  first.join();
  EXPECT_EQ(response, RequestCompleted);
  // Only the agreement is checked here, because "?Select:2" answers with the agreement and not
  // with a period.
  EXPECT_EQ(agreement.agreementInCnv, "B2");

  Chosen period;
  auto second = select(SlcCPV_CNV, "", period);
  w = ui.waitWindow(kAgreements);
  // No agreement is chosen this time: the window opens on A1, whose second period is October. That
  // explains the "10" and the A1 in both buffers below.
  w.chooseRow("?List", 2);
  w.press("?Select");
  second.join();
  EXPECT_EQ(response, RequestCompleted);
  EXPECT_EQ(period.periodAgreement, "A1");
  EXPECT_EQ(period.month, "10");
  EXPECT_EQ(period.agreementInCnv, "A1");
}

QT1CV_INSTANTIATE_DB_SUITE(PeriodSelectsTest);

}  // namespace
}  // namespace qt1cv
