// The agreement select list as its callers' users meet it: a read-only list from a menu, a lookup
// when asked to select, locators on both tabs, and the rules that take the Select button away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "module/agreements/agreements.h"
#include "platform/datamodule/files.h"
#include "platform/framework/krf.h"
#include "runtime/core/date.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/window_manager.h"
#include "support/module/module_fixture.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;

// Sets just the fourth flag. It does not take the Select button away: a list opened to select
// under these rights still offers it, unless a control rule hides it.
constexpr RightsFlags kViewOnly{false, false, false, true};

// The list runs apart from the test, which drives it through the window from list(). A test gets
// the list to return, by selecting or by "Salir", then joins the run and reads the Outcome. Rights
// and control rules are set before the run starts.
class SlcCnvTest : public ModuleTest {
 protected:
  // The fixed values matter to the tests: CIRCV in PLTFCT is what shows that a selection brings
  // back more than the code. The file is opened on the first call only.
  static void addAgreement(const std::string& code, const std::string& description) {
    if (!Access.CNV.isOpen()) Access.CNV.open();
    addRow(Access.CNV, [&] {
      CNV.CONVENIO = code;
      CNV.DESCRIPCION = description;
      // Month, day, year: listed as "15.01.2024".
      CNV.FECHA_INI = makeDate(1, 15, 2024);
      CNV.FECHA_FIN = openEndDate();
      CNV.INDICETRC = "01.02";
      CNV.POLITICA = "OLQCV";
      CNV.FORMATO = "FCT01";
      CNV.PLTFCT = "CIRCV";
    });
  }
  // C01 .. C20, described in the opposite order ("D20" .. "D01").
  static void addTwenty() {
    for (int i = 1; i <= 20; ++i) {
      char code[16], description[16];
      std::snprintf(code, sizeof code, "C%02d", i);
      // Agreement 3 becomes C03 with D18; in general the two numbers add up to 21.
      std::snprintf(description, sizeof description, "D%02d", 21 - i);
      addAgreement(code, description);
    }
  }

  // What the caller sees after the list returns, on its own thread.
  struct Outcome {
    int response = 0;
    std::string agreement, treasuryPolicy;
  };
  // Sets the request, calls the list and copies the answer within one run, so the values are those
  // a real caller would find right after SlcCnv returns. The Outcome is captured by reference and
  // has to live until the join.
  TestDisplay::Run select(int request, Outcome& out) {
    return ui.start([request, &out] {
      GlobalRequest = request;
      SlcCnv();
      out.response = GlobalResponse;
      out.agreement = CNV.CONVENIO.clip();
      out.treasuryPolicy = CNV.PLTFCT.clip();
    });
  }
  WindowDriver list() { return ui.waitWindow("Selecion de Convenios"); }
  static std::string highlighted(const WindowDriver& w) {
    // Turns the row number, which counts from 1, into an index from 0 and returns the first cell,
    // the code.
    return w.rows("?Browse:1").at(static_cast<std::size_t>(w.selectedRow("?Browse:1")) - 1).at(0);
  }
};

TEST_P(SlcCnvTest, ShowsEveryAgreementWithItsColumnsByCode) {
  // Added against the order of the codes, so the expected rows also prove the sorting.
  addAgreement("B-2", "Beta");
  addAgreement("A-1", "Alfa");
  Outcome out;
  auto run = select(0, out);
  auto w = list();
  EXPECT_EQ(w.headers("?Browse:1"), (Lines{"Convenio", "Descripción", "Del", "Al", "Estrucutura",
                                           "Política de Facturación", "Formato", "Politica de Tesoreria"}));
  EXPECT_EQ(w.rows("?Browse:1"),
            (std::vector<Lines>{{"A-1", "Alfa", "15.01.2024", "31.12.9999", "01.02", "OLQCV", "FCT01", "CIRCV"},
                                {"B-2", "Beta", "15.01.2024", "31.12.9999", "01.02", "OLQCV", "FCT01", "CIRCV"}}));
  EXPECT_EQ(w.prompt("?CNV:CONVENIO"), "Convenio : ");
  EXPECT_EQ(w.prompt("?CNV:DESCRIPCION"), "Decripción :");
  w.press("?Close");
  run.join();
}

TEST_P(SlcCnvTest, OnlyASelectRequestOffersSelectAndAnswersTheChosenAgreement) {
  addAgreement("A-1", "Alfa");
  addAgreement("B-2", "Beta");
  struct Case {
    const char* name;
    int request;
    bool selectShown;
    int response;  // after a double-click on row 2 and, if the window is still open, "Salir"
  };
  // No request and a view request behave alike: Select is hidden and a double-click chooses
  // nothing. With SelectRecord the same double-click completes the request.
  for (const Case& c : {Case{"from a menu", 0, false, RequestCancelled},
                        Case{"to view", ViewRecord, false, RequestCancelled},
                        Case{"to select", SelectRecord, true, RequestCompleted}}) {
    SCOPED_TRACE(c.name);
    Outcome out;
    auto run = select(c.request, out);
    auto w = list();
    EXPECT_EQ(w.hidden("?Select:2"), !c.selectShown);
    w.doubleClick("?Browse:1", 2);
    // Where nothing was selected the window is still open, and the join would wait forever without
    // this press.
    if (w.isOpen()) w.press("?Close");
    run.join();
    EXPECT_EQ(out.response, c.response);
    // The record is compared only after a completed request; a cancelled one promises nothing
    // about the buffer.
    if (c.response == RequestCompleted) {
      EXPECT_EQ(out.agreement, "B-2");
      EXPECT_EQ(out.treasuryPolicy, "CIRCV") << "the whole record is in the buffer";
    }
  }
}

TEST_P(SlcCnvTest, TheSelectButtonChoosesTheHighlightedAgreement) {
  addTwenty();
  Outcome out;
  auto run = select(SelectRecord, out);
  auto w = list();
  // The list opens in code order, so row 3 is C03.
  w.chooseRow("?Browse:1", 3);
  w.press("?Select:2");
  run.join();
  EXPECT_EQ(out.response, RequestCompleted);
  EXPECT_EQ(out.agreement, "C03");
}

// A lookup called with a code in the buffer opens on that code, showing it in its locator.
TEST_P(SlcCnvTest, ALookupCalledWithACodeOpensOnItWithTheCodeInItsLocator) {
  addTwenty();
  Outcome out;
  auto run = ui.start([&out] {
    // The buffer is prepared inside the run, before the call, because SlcCnv takes its starting
    // code from there. Clearing it first leaves the code as the one value set.
    CNV.clear();
    CNV.CONVENIO = "C12";
    GlobalRequest = SelectRecord;
    SlcCnv();
    out.response = GlobalResponse;
    out.agreement = CNV.CONVENIO.clip();
  });
  auto w = list();
  EXPECT_EQ(highlighted(w), "C12");
  EXPECT_EQ(w.text("?CNV:CONVENIO"), "C12");
  // Selecting without touching the list shows that the starting row is a real selection and not
  // just a highlight.
  w.press("?Select:2");
  run.join();
  EXPECT_EQ(out.response, RequestCompleted);
  EXPECT_EQ(out.agreement, "C12");
}

TEST_P(SlcCnvTest, EachTabLocatesByItsOwnEntry) {
  addTwenty();
  Outcome out;
  auto run = select(SelectRecord, out);
  auto w = list();
  // column() counts columns from 1, unlike the cells of a row, so this is the code column.
  EXPECT_EQ(w.column("?Browse:1", 1).front(), "C01");
  w.type("?CNV:CONVENIO", "C17");
  EXPECT_EQ(highlighted(w), "C17");
  // C125 sorts after C12 and before C13, so C13 is highlighted.
  w.type("?CNV:CONVENIO", "C125");  // no such code: the next one
  EXPECT_EQ(highlighted(w), "C13");

  w.selectTab("?CurrentTab", "Por Descripcion");
  // Changing the tab changes the order but keeps the highlighted agreement.
  EXPECT_EQ(highlighted(w), "C13");
  Lines descriptions = w.column("?Browse:1", 2);
  EXPECT_TRUE(std::is_sorted(descriptions.begin(), descriptions.end()));
  // D05 belongs to number 21 - 5 = 16, hence C16.
  w.type("?CNV:DESCRIPCION", "D05");
  EXPECT_EQ(highlighted(w), "C16");
  w.press("?Select:2");
  run.join();
  EXPECT_EQ(out.agreement, "C16");
}

TEST_P(SlcCnvTest, AControlRuleThatHidesSelectLeavesTheCallerWithoutASelection) {
  addAgreement("A-1", "Alfa");
  // The rule is for the group CAJA, which actAs then gives the clerk. The assertion stops the test
  // if the rule was not stored, as the checks below would then say nothing about it.
  ASSERT_TRUE(krf::setControlRule("Qt1cv:SlcCnv", "?Select:2", "CAJA", "1", " ").ok);
  actAs("clerk", "CAJA", {{"Qt1cv:SlcCnv", kViewOnly}});
  Outcome out;
  auto run = select(SelectRecord, out);
  auto w = list();
  EXPECT_TRUE(w.hidden("?Select:2"));
  // With its button hidden, selection by double-click must be gone too, so the window has to stay
  // open.
  w.doubleClick("?Browse:1", 1);
  ASSERT_TRUE(w.isOpen());
  w.press("?Close");
  run.join();
  EXPECT_EQ(out.response, RequestCancelled);
}

TEST_P(SlcCnvTest, WithItsControlRulesSwitchedOffTheRulesItHasDoNotApply) {
  addAgreement("A-1", "Alfa");
  ASSERT_TRUE(krf::setControlRule("Qt1cv:SlcCnv", "?Select:2", "CAJA", "1", " ").ok);
  // The rule stays stored; only its use for this procedure is switched off, so Select is back for
  // the same clerk.
  ASSERT_TRUE(krf::setControlRuleSwitch("Qt1cv:SlcCnv", false).ok);
  actAs("clerk", "CAJA", {{"Qt1cv:SlcCnv", kViewOnly}});
  Outcome out;
  auto run = select(SelectRecord, out);
  auto w = list();
  EXPECT_FALSE(w.hidden("?Select:2"));
  w.press("?Select:2");
  run.join();
  EXPECT_EQ(out.response, RequestCompleted);
}

// A caller with a lookup button: the list is its procedure 1, asked to select; the status bar
// shows the code the caller took, or "sin cambio".
void LookupCaller() {
  // The base class handles the event first and its result is returned unchanged; the lookup is an
  // addition for one button. BrowseAsLookup runs the procedure registered under number 1 and is
  // true only when a record was chosen, so CNV is read in that case alone.
  struct Caller : WindowManager {
    using WindowManager::WindowManager;
    Level TakeAccepted() override {
      Level l = WindowManager::TakeAccepted();
      if (accepted("?Lookup")) window().setStatus(0, BrowseAsLookup(*this, 1) ? CNV.CONVENIO.clip() : "sin cambio");
      return l;
    }
  };
  Window w("Formulario de Prueba");
  w.addButton("?Lookup", "...");
  w.addButton("?Close", "Salir");
  // One zone, numbered 0 in setStatus() and in the test's status().
  w.setStatusZones({30});
  // The test grants the caller's rights under this name, so the two must match.
  Caller m(w, "Qt1cv:FrmPrueba");
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, SlcCnv);
  runProcedure(m);
}

TEST_P(SlcCnvTest, ACallerWithoutRightsFlagsOpensTheListToViewAndGetsNothing) {
  addAgreement("A-1", "Alfa");
  struct Case {
    const char* name;
    RightsFlags caller;
    bool selectShown;
    const char* taken;
  };
  // The clerk's rights to the list are equal in both cases; only the caller's differ. A caller
  // whose flags are all false has its lookup opened to view, although it asks for a selection.
  for (const Case& c : {Case{"caller with rights", kViewOnly, true, "A-1"},
                        Case{"caller with RightsSum 0", RightsFlags{}, false, "sin cambio"}}) {
    SCOPED_TRACE(c.name);
    actAs("clerk", "CAJA", {{"Qt1cv:FrmPrueba", c.caller}, {"Qt1cv:SlcCnv", kViewOnly}});
    auto run = ui.start(LookupCaller);
    auto caller = ui.waitWindow("Formulario de Prueba");
    caller.press("?Lookup");
    auto w = list();
    EXPECT_EQ(w.hidden("?Select:2"), !c.selectShown);
    w.doubleClick("?Browse:1", 1);
    if (w.isOpen()) w.press("?Close");
    // Read after the list has closed, since the caller sets its status only when the lookup
    // returns.
    EXPECT_EQ(caller.status(0), c.taken);
    caller.press("?Close");
    run.join();
  }
}

TEST_P(SlcCnvTest, AUserWithoutTheRightGetsNoWindow) {
  addAgreement("A-1", "Alfa");
  actAs("clerk", "CAJA", {});
  Outcome out;
  auto run = select(SelectRecord, out);
  // Nothing is pressed, so the run must end by itself; a list that did open would leave this join
  // waiting.
  run.join();
  EXPECT_TRUE(ui.windowsOpened().empty());
  // Rules out a completed request without fixing which other answer the caller gets.
  EXPECT_NE(out.response, RequestCompleted);
}

QT1CV_INSTANTIATE_DB_SUITE(SlcCnvTest);

}  // namespace
}  // namespace qt1cv
