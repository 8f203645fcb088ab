// The quote management window of an agreement as a clerk uses it: its warnings, the engine
// buttons as the agreement's lines, budget and state and the user's rights allow them, the trace
// switch on the screen, the quote number with its lookup, and the windows it opens.
#include <gtest/gtest.h>

#include <thread>

#include "module/quotes/quote_fixture.h"
#include "module/quotes/quotes.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
// Compared whole, as in the openWindows() checks, so the two spaces before "Convenio" belong to
// the caption.
const char* kHub = "Gestion para el  Convenio";
// The order here is the order in which shown() lists the captions, so every expected list has to
// follow it.
const char* kEngine[] = {"?Button1:2", "?Button1:3", "?Button1:4", "?Button10"};

// Each test starts with general parameters, two agreements in state "C" and twelve company months.
// The tests add their own quote lines, because a window on an agreement without any offers no
// engine button.
class WingestionTest : public QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    generalParameters("0001");
    addAgreement("A1", "C");
    addAgreement("B2", "C");
    addCompanyMonths(1, 12);
    // The quote number is a global that outlives the window, so it is put back to 0 lest one
    // test's number show up in the next.
    GLO.CNSCNVZ = 0;
  }
  static ItemRow line(const char* owner) {
    ItemRow row;
    row.owner = owner;
    return row;
  }
  // Places CNV on the agreement inside the run and then opens the window on that record. The code
  // is captured by value because callers pass literals, whose temporary string is gone once hub()
  // returns. The Run that comes back must be joined after the window is closed.
  TestDisplay::Run hub(const std::string& agreement) {
    return runRequest(0, [agreement] {
      Access.CNV.open();
      CNV.clear();
      CNV.CONVENIO = agreement;
      Access.CNV.tryFetch(CNV.CNVLLAVE);
    }, WingestionCNV);
  }
  // Which of "Generacion", "Impresion", "Aprobacion", "Extracion" are in sight.
  static Lines shown(const WindowDriver& w) {
    // A button that is in sight but disabled is still listed, so tests about rights check
    // disabled() separately.
    Lines out;
    for (const char* b : kEngine)
      if (!w.hidden(b)) out.push_back(w.text(b));
    return out;
  }
  static std::string state(const std::string& agreement) {
    CNV.clear();
    CNV.CONVENIO = agreement;
    // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void. The row
    // is fetched again from the table, so the result is the stored state and not what the window
    // displays.
    EXPECT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Benign);
    return CNV.ESTADO.clip();
  }
};

TEST_P(WingestionTest, TheWindowShowsTheAgreementAndItsTabs) {
  setVariable("Qt1cv:WingestionCNVDEBUG", "1");
  auto run = hub("A1");
  auto w = ui.waitWindow(kHub);
  EXPECT_EQ(w.state().help, "Qt1cv:WingestionCNV");
  EXPECT_EQ(w.text("?CNV:CONVENIO"), "A1");
  EXPECT_EQ(w.text("?CNV:DESCRIPCION"), "Convenio A1");
  EXPECT_EQ(w.text("?Tab:1"), "Del Registo");
  EXPECT_EQ(w.text("?Tab:2"), "De la Gestion");
  EXPECT_EQ(w.text("?Tab:3"), "De la Parametrizacion");
  EXPECT_EQ(w.prompt("?loc:debug"), "Visualizar ===> Qt1cv:WingestionCNVDEBUG");
  EXPECT_EQ(w.text("?loc:debug"), "1") << "the setting's value";
  EXPECT_EQ(w.prompt("?GLO:CNSCNVZ"), "Consultar Cotizacion :");
  EXPECT_EQ(GLO.CONVENIO.get(), "A1");
  EXPECT_EQ(shown(w), Lines{}) << "no quote lines";
  w.press("?Close");
  run.join();
  EXPECT_EQ(response, RequestCancelled);
}

TEST_P(WingestionTest, MissingGeneralParametersAreToldAsTheWindowOpens) {
  struct Case {
    const char* basicConcept;  // nullptr: no row
    // Without a row both messages come, in this order; with a row whose concept is empty only the
    // second does. The space at the end of the first text is part of the comparison.
    Lines messages;
  } cases[] = {{nullptr, {"Revise Parámetros Generales ", "Revise parametros generales Concepto del basico"}},
               {"", {"Revise parametros generales Concepto del basico"}},
               {"0001", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.basicConcept ? c.basicConcept : "none");
    // SetUp and the preceding case leave a row in VSY, so the table is emptied before each case
    // adds its own row or none.
    Access.VSY.open();
    SqlQueryLoop rows(Access.VSY, SqlOnError::E());
    rows.each(SqlText("SELECT * FROM VSY"), [] { EXPECT_EQ(Access.VSY.tryRemove(), Level::Benign); });
    if (c.basicConcept) generalParameters(c.basicConcept);
    auto run = hub("A1");
    Lines seen;
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
      auto m = ui.waitMessage();
      EXPECT_EQ(m.caption(), "!!! Atencion !!! ");
      EXPECT_EQ(m.icon(), Icon::Stop);
      seen.push_back(m.text());
      m.answer(m.buttons().front());
    }
    EXPECT_EQ(seen, c.messages);
    ui.waitWindow(kHub).press("?Close");
    run.join();
  }
}

TEST_P(WingestionTest, TheEngineButtonsFollowTheBudgetAndTheAgreementsState) {
  addItem(line("A1"));
  addItem(line("A1"));
  auto run = hub("A1");
  auto w = ui.waitWindow(kHub);
  EXPECT_EQ(shown(w), Lines{"Generacion"});
  w.press("?Button1:2");
  // Two quote lines over twelve months give 2 x 12 = 24 budget lines.
  EXPECT_EQ(lineCount("A1"), 24);
  EXPECT_EQ(shown(w), (Lines{"Impresion", "Aprobacion", "Extracion"})) << "without reopening";
  w.press("?Button10");
  auto no = ui.waitMessage();
  EXPECT_EQ(no.text(), "Existe Presupuesto Generado - Borrar y Continuar ?");
  no.answer(MessageButton::No);
  EXPECT_EQ(shown(w), (Lines{"Impresion", "Aprobacion", "Extracion"}));
  EXPECT_EQ(lineCount("A1"), 24);
  w.press("?Button1:4");
  EXPECT_EQ(state("A1"), "A");
  EXPECT_EQ(shown(w), Lines{}) << "an approved agreement is out of quotation";
  w.press("?Close");
  run.join();

  // Reopened on the approved agreement, the window shows the three buttons again because its 24
  // lines are still there. Answering Ok to the same question that was refused above removes them,
  // and "Generacion" returns.
  auto again = hub("A1");
  auto r = ui.waitWindow(kHub);
  EXPECT_EQ(shown(r), (Lines{"Impresion", "Aprobacion", "Extracion"})) << "the budget still exists";
  r.press("?Button10");
  ui.waitMessage().answer(MessageButton::Ok);
  EXPECT_EQ(lineCount("A1"), 0);
  EXPECT_EQ(shown(r), Lines{"Generacion"});
  r.press("?Close");
  again.join();
}

// Both windows offered "Generacion"; both clerks press it at once: one budget, and the clerk whose
// run came second is told, and sees the buttons of the budget that now exists.
TEST_P(WingestionTest, TwoWindowsThatOfferTheGenerationAtOnceGiveOneBudget) {
  addItem(line("A1"));
  addItem(line("A1"));
  auto first = hub("A1");
  auto second = hub("A1");
  std::vector<WindowDriver> windows = ui.waitWindows(kHub, 2);
  // Both windows must offer the button before either is pressed; otherwise the second could
  // already have seen the first one's budget and the runs would not compete.
  for (const WindowDriver& w : windows) ASSERT_EQ(shown(w), Lines{"Generacion"});
  std::thread other([&] { windows[1].press("?Button1:2"); });
  windows[0].press("?Button1:2");
  // Joined before the notice is answered, so a press has to return while a message is still open.
  // Which window loses is not fixed, hence the notice is awaited from either.
  other.join();
  auto notice = ui.waitMessage();
  EXPECT_EQ(notice.text(), "Otro usuario acaba de generar el presupuesto de este convenio.");
  EXPECT_EQ(notice.caption(), "Atencion");
  notice.answer(notice.buttons().front());
  EXPECT_FALSE(ui.messagePending()) << "one of the two is told";
  // 24 is one run's work (2 lines x 12 months); had both runs written, there would be 48.
  EXPECT_EQ(lineCount("A1"), 24);
  for (const WindowDriver& w : windows) EXPECT_EQ(shown(w), (Lines{"Impresion", "Aprobacion", "Extracion"}));
  for (WindowDriver& w : windows) w.press("?Close");
  first.join();
  second.join();
}

TEST_P(WingestionTest, TheTraceSwitchTypedOnTheScreenIsTheOneTheEngineGets) {
  // The stored setting is "0" and the typed value "1", so trace lines in the log can only come
  // from the screen's value.
  setVariable("Qt1cv:WingestionCNVDEBUG", "0");
  addItem(line("A1"));
  auto run = hub("A1");
  auto w = ui.waitWindow(kHub);
  EXPECT_EQ(w.text("?loc:debug"), "0");
  w.type("?loc:debug", "1");
  w.press("?Button1:2");
  Lines log = runLogLines();
  // ASSERT stops the test here when the log is short, because log[2] is read next.
  ASSERT_GT(log.size(), 2u) << "the trace lines of a run with the switch on";
  EXPECT_NE(log[2].find("tbc:concepto"), std::string::npos) << log[2];
  w.press("?Close");
  run.join();
}

TEST_P(WingestionTest, AQuoteNumberThatIsNoLineOpensTheLinesOfAgreementsInQuotation) {
  // State "A" keeps this agreement's line out of the list, while B2's line appears although the
  // window is on A1: the list goes by state, not by the agreement shown.
  addAgreement("AP", "A");
  long a1 = addItem(line("A1"));
  addItem(line("AP"));
  long b2 = addItem(line("B2"));
  auto run = hub("A1");
  auto w = ui.waitWindow(kHub);
  w.type("?GLO:CNSCNVZ", "0");
  EXPECT_EQ(ui.openWindows(), Lines{kHub}) << "0 asks nothing";
  w.type("?GLO:CNSCNVZ", std::to_string(a1));
  EXPECT_EQ(ui.openWindows(), Lines{kHub}) << "an existing line";
  w.type("?GLO:CNSCNVZ", "999");
  auto list = ui.waitWindow("Cotizaciones para el Convenio");
  EXPECT_EQ(list.column("?Browse:1", 1), (Lines{"A1", "B2"}));
  list.press("?Close");
  ui.waitWindow(kHub);
  EXPECT_EQ(w.focus(), "?GLO:CNSCNVZ");
  // Closing the list without a choice keeps the number as typed and returns the focus to its
  // field.
  EXPECT_EQ(GLO.CNSCNVZ.get(), 999);
  w.press("?CallLookup");
  // Row 2 is B2's line, as the column checked above reads A1, B2.
  chooseInLookup("Cotizaciones para el Convenio", 2, kHub);
  EXPECT_EQ(GLO.CNSCNVZ.get(), b2);
  EXPECT_EQ(w.text("?CNV:CONVENIO"), "A1") << "the lookup leaves the agreement shown";
  w.press("?Close");
  run.join();
  EXPECT_EQ(GLO.CNSCNVZ.get(), b2) << "kept after the window closed";
}

TEST_P(WingestionTest, AQuoteNumberBeyondTheLinesNumbersIsNoLineAndNotAnotherLinesNumber) {
  long a1 = addItem(line("A1"));
  auto run = hub("A1");
  auto w = ui.waitWindow(kHub);
  // If the line's number is 1, this types 4294967297, which cut to 32 bits is 1 again: the lookup
  // would then take it for the existing line and open no list.
  w.type("?GLO:CNSCNVZ", std::to_string(a1 + (1LL << 32)));  // the line's number in its low 32 bits
  auto list = ui.waitWindow("Cotizaciones para el Convenio");
  list.press("?Close");
  ui.waitWindow(kHub);
  EXPECT_EQ(w.focus(), "?GLO:CNSCNVZ");
  w.press("?Close");
  run.join();
}

TEST_P(WingestionTest, TheButtonsOpenTheQuoteLinesAndTheAgreementsTables) {
  struct Case {
    const char* button;
    const char* caption;
  } cases[] = {{"?Button1", "Cotizaciones para el Convenio"},
               {"?Button3", "Sevicios Por Convenio"},
               {"?Button2", "Articulos Para el Convenio"},
               {"?Button5", "Oficios Por Convenio"}};
  auto run = hub("A1");
  auto w = ui.waitWindow(kHub);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    w.press(c.button);
    auto opened = ui.waitWindow(c.caption);
    EXPECT_EQ(opened.text("?CNV:CONVENIO"), "A1");
    // has() is asked first so that hidden() is not called for a control the window lacks; an
    // absent and a hidden select button both pass.
    EXPECT_FALSE(opened.has("?Select:2") && !opened.hidden("?Select:2")) << "opened without a request";
    opened.press("?Close");
    ui.waitWindow(kHub);
  }
  w.press("?Close");
  run.join();
}

TEST_P(WingestionTest, ARunThatWritesNeedsItsRight) {
  addItem(line("A1"));
  // With only the first flag set the clerk can still generate, but the approval and deletion
  // buttons stay out of sight once the budget exists.
  actAs("clerk", "CAJA", {{"Qt1cv:WingestionCNV", {true, false, false, false}}});
  auto run = hub("A1");
  auto w = ui.waitWindow(kHub);
  EXPECT_EQ(shown(w), Lines{"Generacion"});
  w.press("?Button1:2");
  EXPECT_EQ(shown(w), Lines{"Impresion"}) << "approval and deletion need their rights";
  w.press("?Close");
  run.join();
  // The viewer's window needs an agreement without a budget, or "Generacion" would not be shown at
  // all.
  removeLines("A1");

  actAs("viewer", "CAJA", {{"Qt1cv:WingestionCNV", RightsFlags{}}});
  auto view = hub("A1");
  auto v = ui.waitWindow(kHub);
  EXPECT_EQ(shown(v), Lines{"Generacion"});
  // Lacking the right to generate disables the button but leaves it in sight, unlike approval and
  // deletion, which are hidden.
  EXPECT_TRUE(v.disabled("?Button1:2")) << "a user who may only look runs nothing that writes";
  v.press("?Close");
  view.join();
}

QT1CV_INSTANTIATE_DB_SUITE(WingestionTest);

}  // namespace
}  // namespace qt1cv
