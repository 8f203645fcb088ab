// The window pattern's security families, used the way a user meets them: the rights check,
// view mode, lookups, control rules and the two security keys.
#include <gtest/gtest.h>

#include "runtime/ui/globals.h"
#include "ui_fixture.h"

namespace qt1cv::uitest {
namespace {

using Lines = std::vector<std::string>;

// Rights, rules and refusals are scripted in the fake framework before the window starts, since
// the check is made as the procedure opens. The windows run on their own threads, so local
// variables they write to by reference are read after the join.
class SecurityTest : public UiTest {
 protected:
  // The browse shows these in code order, so rows 1, 2 and 3 are A1, B2 and C3 wherever a test
  // picks a row by number.
  void addThree() {
    addAgreement("A1", "Alfa");
    addAgreement("B2", "Beta");
    addAgreement("C3", "Gamma");
  }
};

TEST_P(SecurityTest, ARefusedProcedureOpensNothingAndLeavesItsCallerAsItWas) {
  fw.deny("Qt1cv:BrwAGR");
  TestDisplay ui;
  std::string code = "K-7";
  auto run = ui.start([&] { WinLookup(code); });
  auto w = ui.waitWindow("Buscar Convenio");
  w.press("?Lookup");
  EXPECT_EQ(w.text("?Code"), "K-7");
  // The caller writes this after the lookup has returned, so a refused procedure comes back like a
  // cancelled one and leaves no file open.
  EXPECT_EQ(w.status(0), "open 0 response 2");
  w.press("?Close");
  run.join();
  EXPECT_EQ(code, "K-7");
  EXPECT_EQ(ui.windowsOpened(), Lines{"Buscar Convenio"});
  EXPECT_TRUE(ui.messagesShown().empty());
  EXPECT_FALSE(Database::connection().tableExists("UIAGR"));  // its file was never opened
  // The refused procedure is in the list too: its name is made current before its right is
  // checked.
  EXPECT_EQ(fw.currentProcedures(), (Lines{"Qt1cv:WinLookup", "Qt1cv:BrwAGR"}));
}

TEST_P(SecurityTest, ALookupShowsSelectAndHandsBackTheChosenRow) {
  addThree();
  TestDisplay ui;
  std::string code = "B";
  auto run = ui.start([&] { WinLookup(code); });
  auto caller = ui.waitWindow("Buscar Convenio");

  caller.press("?Lookup");
  auto list = ui.waitWindow("Convenios de Facturacion");
  EXPECT_FALSE(list.hidden("?Select:2"));
  // The typed "B" does not filter the list; all three agreements are shown.
  EXPECT_EQ(list.column("?Browse:1", 1), (Lines{"A1", "B2", "C3"}));
  list.chooseRow("?Browse:1", 3);
  list.press("?Select:2");
  EXPECT_EQ(caller.text("?Code"), "C3");

  caller.press("?Lookup");
  ui.waitWindow("Convenios de Facturacion").press("?Close");
  // Closing the lookup without a choice leaves the code of the earlier choice in the field.
  EXPECT_EQ(caller.text("?Code"), "C3");

  caller.press("?Lookup");
  // In select mode a double click chooses the row, as the Select button does.
  ui.waitWindow("Convenios de Facturacion").doubleClick("?Browse:1", 1);
  EXPECT_EQ(caller.text("?Code"), "A1");
  caller.press("?Close");
  run.join();
}

TEST_P(SecurityTest, ABrowseOpenedWithoutARequestHidesSelect) {
  addThree();
  TestDisplay ui;
  auto run = ui.start([] {
    GlobalRequest = 0;
    BrwAGR();
  });
  auto list = ui.waitWindow("Convenios de Facturacion");
  EXPECT_TRUE(list.hidden("?Select:2"));
  list.doubleClick("?Browse:1", 2);  // outside select mode: the change form
  auto form = ui.waitWindow("Registro de Convenio");
  // The form shows the request it was given: 2 here for a change, where the Insert button gives 1
  // and view mode gives 6.
  EXPECT_EQ(form.status(0), "request 2");
  form.press("?Cancel");
  EXPECT_TRUE(list.isOpen());
  list.press("?Close");
  run.join();
}

TEST_P(SecurityTest, ACallerWithoutRightsFlagsGetsTheLookupInViewModeAndNoAnswer) {
  addThree();
  // The empty flags are set on the caller and not on the browse, so the view mode seen in the
  // lookup was passed down by the procedure that called it.
  fw.grant("Qt1cv:WinLookup", RightsFlags{});
  TestDisplay ui;
  std::string code = "B2";
  auto run = ui.start([&] { WinLookup(code); });
  auto caller = ui.waitWindow("Buscar Convenio");
  caller.press("?Lookup");
  auto list = ui.waitWindow("Convenios de Facturacion");
  EXPECT_TRUE(list.hidden("?Select:2"));
  list.chooseRow("?Browse:1", 1);
  list.key(KeyCode::MouseLeft2, "?Browse:1");
  EXPECT_EQ(ui.openWindows(), (Lines{"Buscar Convenio", "Convenios de Facturacion"}));  // view mode: nothing runs
  list.press("?Close");
  EXPECT_EQ(caller.text("?Code"), "B2");
  caller.press("?Close");
  run.join();
}

TEST_P(SecurityTest, AFormOpenedToViewCallsNoLookupWritesNothingAndAnswersCancelled) {
  addThree();
  TestDisplay ui;
  int response = 0;
  auto run = ui.start([&] {
    // Cleared inside the lambda because the form works on the buffer of its own thread, not on the
    // test's.
    AGR.clear();
    GlobalRequest = ViewRecord;
    frmAGR();
    response = GlobalResponse;
  });
  auto form = ui.waitWindow("Registro de Convenio");
  form.press("?CallLookup");
  EXPECT_EQ(ui.windowsOpened(), Lines{"Registro de Convenio"});
  form.type("?AGR:CODE", "Z9");
  form.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCancelled);
  // The key value goes into the test thread's buffer, and a result other than Benign means that no
  // agreement Z9 was written.
  AGR.CODE = "Z9";
  EXPECT_NE(AccessAGR.tryFetch(AGR.AGRCODE), Level::Benign);
}

TEST_P(SecurityTest, WithoutRightsFlagsEveryActionOfABrowseOpensTheFormInViewMode) {
  addThree();
  fw.grant("Qt1cv:BrwAGR", RightsFlags{});
  TestDisplay ui;
  auto run = ui.start(BrwAGR);
  auto list = ui.waitWindow("Convenios de Facturacion");
  for (const char* button : {"?Insert:3", "?Change:3", "?Delete:3"}) {
    list.press(button);
    auto form = ui.waitWindow("Registro de Convenio");
    EXPECT_EQ(form.status(0), "request 6") << button;
    // OK is pressed, not Cancel, so the column check below proves that accepting a form in view
    // mode neither adds, changes nor deletes.
    form.press("?OK");
  }
  EXPECT_EQ(list.column("?Browse:1", 1), (Lines{"A1", "B2", "C3"}));
  list.press("?Close");
  run.join();
}

// A rule is two characters, a mode and a letter, with the request it meets and the state it should
// give the control.
struct RuleCase {
  const char* rule;
  int request;
  bool hidden;
  bool disabled;
};

TEST_P(SecurityTest, ControlRulesByModeLetterAndRequest) {
  // Mode 1 applies to both requests: D in either case disables, another letter or a blank hides.
  // Mode 2 with X disables on a change and does nothing on an insert, and with a blank it does
  // nothing. Mode 3 has no effect here, even with D.
  const RuleCase cases[] = {
      {"1D", InsertRecord, false, true}, {"1d", ChangeRecord, false, true}, {"1 ", InsertRecord, true, false},
      {"1X", ChangeRecord, true, false}, {"2X", ChangeRecord, false, true}, {"2X", InsertRecord, false, false},
      {"2 ", ChangeRecord, false, false}, {"3D", ChangeRecord, false, false},
  };
  for (const auto& c : cases) {
    fw.rule("Qt1cv:frmAGR", "?AGR:NAME", c.rule);
    TestDisplay ui;
    auto run = ui.start([&] {
      GlobalRequest = c.request;
      frmAGR();
    });
    auto form = ui.waitWindow("Registro de Convenio");
    std::string what = std::string("rule '") + c.rule + "', request " + std::to_string(c.request);
    EXPECT_EQ(form.hidden("?AGR:NAME"), c.hidden) << what;
    EXPECT_EQ(form.disabled("?AGR:NAME"), c.disabled) << what;
    // A field without a rule stays visible and enabled, so the rule reaches only the control it
    // names.
    EXPECT_FALSE(form.hidden("?AGR:STATE") || form.disabled("?AGR:STATE")) << what;
    form.press("?Cancel");
    run.join();
  }
}

// A window that is procedure `name`, with one button and Alt+F11 / Alt+F12 as the pattern gives.
void namedWindow(const std::string& name, bool frame) {
  Window w("Ventana");
  w.addButton("?Close", "Salir");
  WindowManager m(w, name);
  if (frame) m.setFrame();
  m.setControlNames({"?Close"});
  m.AddItem("?Close", RequestCancelled);
  runProcedure(m);
}

TEST_P(SecurityTest, AltF11HandsTheProcedureNameToTheFramework) {
  for (bool frame : {false, true}) {
    TestDisplay ui;
    auto run = ui.start([&] { namedWindow("Qt1cv:SlcCnv", frame); });
    auto w = ui.waitWindow("Ventana");
    w.key(KeyCode::AltF11);
    w.key(KeyCode::AltF12);  // the frame has no Alt+F12
    // The ordinary window asks for confirmation and waits, so its box must be answered before the
    // window can be closed.
    if (frame) EXPECT_FALSE(ui.messagePending());
    else ui.waitMessage().answer(MessageButton::Cancel);
    w.press("?Close");
    run.join();
  }
  // The framework is shared by both rounds, so one equal entry from each is expected. The first
  // value is the procedure name with its colon turned into an underscore, the last is the name
  // unchanged.
  EXPECT_EQ(fw.infos(), (std::vector<FakeFramework::Info>(2, {"Qt1cv_SlcCnv", "QT1CV", "Qt1cv:SlcCnv"})));
}

TEST_P(SecurityTest, AltF12AsksForConfirmationAndOpensTheSecurityDefinition) {
  addThree();
  TestDisplay ui;
  auto run = ui.start(BrwAGR);
  auto list = ui.waitWindow("Convenios de Facturacion");

  list.key(KeyCode::AltF12);
  auto box = ui.waitMessage();
  EXPECT_EQ(box.lines(), (Lines{"Define Seguridad en QT1CV", " para el Procedimiento :", " ? Qt1cv:BrwAGR"}));
  EXPECT_EQ(box.caption(), "QT1CV VERSION 7.2");
  EXPECT_EQ(box.icon(), Icon::Exclamation);
  EXPECT_EQ(box.buttons(), (std::vector<int>{MessageButton::Yes, MessageButton::Cancel}));
  EXPECT_EQ(box.defaultButton(), MessageButton::Cancel);
  box.answer(MessageButton::Cancel);
  // After Cancel only the browse's own check is on record; the right to KRF045 is asked for once
  // the user has answered Yes.
  EXPECT_EQ(fw.verified(), Lines{"Qt1cv:BrwAGR"});

  fw.deny("KRF045");
  list.key(KeyCode::AltF12);
  ui.waitMessage().answer(MessageButton::Yes);
  EXPECT_EQ(fw.verified(), (Lines{"Qt1cv:BrwAGR", "KRF045"}));
  // The refused check must not leave KRF045 as the current procedure, so the browse's name is set
  // again.
  EXPECT_EQ(fw.currentProcedures().back(), "Qt1cv:BrwAGR");
  EXPECT_TRUE(fw.definitions().empty());

  // A grant with no flags is enough to open the definition, which receives the names of the
  // window's controls.
  fw.grant("KRF045", RightsFlags{});
  list.key(KeyCode::AltF12);
  ui.waitMessage().answer(MessageButton::Yes);
  ASSERT_EQ(fw.definitions().size(), 1u);
  EXPECT_EQ(fw.definitions()[0].first, (Lines{"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?AGR:CODE",
                                              "?AGR:NAME", "?Close", "?Button7"}));
  EXPECT_TRUE(fw.definitions()[0].second.empty());

  // The window keeps the rights of its own check, not those the KRF045 check left.
  list.press("?Insert:3");
  auto form = ui.waitWindow("Registro de Convenio");
  // Request 1 is a real insert. Had the window taken over the empty flags of KRF045, the form
  // would have opened in view mode with request 6.
  EXPECT_EQ(form.status(0), "request 1");
  form.press("?Cancel");
  list.press("?Close");
  run.join();
}

INSTANTIATE_TEST_SUITE_P(Db, SecurityTest, ::testing::Values(DbKind::SQLite), dbTestName);

}  // namespace
}  // namespace qt1cv::uitest
