// The update-form conventions, through a test form as a user works it: defaults and action
// text, code lookups, the date button, "Aceptar" with its accept-all pass, the writes, view
// mode and rights, the form's record kept across the procedures it calls, the field history.
#include <gtest/gtest.h>

#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/ui/form/form_fixture.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/stop_dialog.h"

namespace qt1cv::formtest {
namespace {

using Lines = std::vector<std::string>;
// Windows are found by caption, so this has to match the one frmFRM gives its window.
const char* kForm = "Registro de Prueba";
const char* kLookup = "Convenios de Facturacion";

// A class of its own gives these tests their own suite name, which the instantiation at the end
// refers to.
class FormConventionsTest : public FormTest {};

// ----- opening -----

TEST_P(FormConventionsTest, InsertShowsTheDefaultsOnACleanRecordBeforeAnythingIsTyped) {
  // The values differ from the defaults (55 against 100, "vieja" against "nueva"), so anything
  // left over from this record would show in the new one.
  addRecord("R1", "A1", 55, "vieja");
  auto run = ui.start([] {
    readRecord("R1");  // what the browse left in the buffer
    GlobalRequest = InsertRecord;
    frmFRM();
  });
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(trim(f.text("?FRM:AMOUNT")), "100.00");
  EXPECT_EQ(f.text("?FRM:NOTE"), "nueva");
  EXPECT_EQ(f.text("?FRM:CODE"), "");
  EXPECT_EQ(f.text("?FRM:AGR"), "");
  EXPECT_EQ(f.text("?FRM:START"), "");
  f.press("?Cancel");
  run.join();
}

TEST_P(FormConventionsTest, TheActionTextFollowsTheRequest) {
  addRecord("R1", "A1");
  // frmFRM supplies texts for insert and change only; a view shows "View Record" and a delete
  // shows nothing.
  const std::vector<std::pair<int, std::string>> cases{
      {InsertRecord, "Adicionando Prueba"}, {ChangeRecord, "Cambiando Prueba"}, {ViewRecord, "View Record"},
      {DeleteRecord, ""}};
  for (const auto& [request, text] : cases) {
    auto run = openForm(request, request == InsertRecord ? "" : "R1");
    auto f = ui.waitWindow(kForm);
    EXPECT_EQ(f.status(0), text) << "request " << request;
    // Cancelling leaves R1 in place for the next request, also after a delete.
    f.press("?Cancel");
    run.join();
  }
}

// ----- lookups -----

TEST_P(FormConventionsTest, ATypedCodeIsCheckedOnTheKeysWidthAndKeptWhenFound) {
  addAgreement("A1", "Alfa");
  addAgreement("ABCDEFGHIJKLMNOPQRST", "Veinte");
  struct Case {
    std::string typed;
    bool lookupOpens;
  };
  // The key takes 20 characters. The second code has 23, and its first 20, A to T, are a stored
  // code, so it is found; the third differs only in the 20th, X instead of T, and is not.
  const std::vector<Case> cases{{"A1", false},
                                {"ABCDEFGHIJKLMNOPQRSTUVW", false},  // its first 20 characters exist
                                {"ABCDEFGHIJKLMNOPQRSX", true},
                                {"Z9", true}};
  for (const auto& c : cases) {
    // Cleared in each round, so that "Agreement" below can only come from this round's check.
    setLookupKind("");
    auto run = openForm(InsertRecord);
    auto f = ui.waitWindow(kForm);
    f.type("?FRM:AGR", c.typed);
    EXPECT_EQ(ui.openWindows().back(), c.lookupOpens ? kLookup : kForm) << c.typed;
    EXPECT_EQ(lookupKind(), "Agreement") << c.typed;
    if (c.lookupOpens) closeLookup(kLookup, kForm);
    // The check cuts the code for the key only: the entry still shows all 23 characters typed.
    EXPECT_EQ(f.text("?FRM:AGR"), c.typed);
    f.press("?Cancel");
    run.join();
  }
}

TEST_P(FormConventionsTest, AnUnknownCodeOpensTheLookupToSelectAndTakesTheChosenCode) {
  addAgreement("A1", "Alfa");
  addAgreement("B2", "Beta");
  auto run = openForm(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:AGR", "Z9");
  // The select button is visible, so the lookup was opened to choose a row and not merely to
  // browse.
  EXPECT_FALSE(ui.waitWindow(kLookup).hidden("?Select:2"));
  choose(kLookup, 2, kForm);
  EXPECT_EQ(f.text("?FRM:AGR"), "B2");
  f.press("?Cancel");
  run.join();
}

TEST_P(FormConventionsTest, CancellingTheLookupPutsTheFocusBackOnTheFieldWithWhatWasTyped) {
  addAgreement("A1", "Alfa");
  auto run = openForm(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:AGR", "Z9");
  closeLookup(kLookup, kForm);
  EXPECT_EQ(f.focus(), "?FRM:AGR");
  EXPECT_EQ(f.text("?FRM:AGR"), "Z9");
  // The same text typed again is checked again: the lookup opens a second time although the value
  // did not change.
  f.type("?FRM:AGR", "Z9");
  choose(kLookup, 1, kForm);
  EXPECT_EQ(f.text("?FRM:AGR"), "A1");
  f.press("?Cancel");
  run.join();
}

TEST_P(FormConventionsTest, ABlankFieldIsLookedUpOnlyWhenARuleMadeItRequired) {
  addAgreement("A1", "Alfa");
  for (bool required : {false, true}) {
    // The field rule is scripted in both rounds. Only the "1" in position 19 of the file settings
    // differs, and without it the blank field is left alone.
    ffw.settings("FRM", required ? std::string(18, ' ') + "1" : std::string());
    // Stored under a blank group while the user's group is "GRP1", so this also covers a rule that
    // is not tied to the user's own group.
    ffw.fieldRuleFor("FRM", "?FRM:AGR", "", "                    00100");
    auto run = openForm(InsertRecord);
    auto f = ui.waitWindow(kForm);
    f.type("?FRM:AGR", "");
    EXPECT_EQ(ui.openWindows().back(), required ? kLookup : kForm);
    if (required) {
      choose(kLookup, 1, kForm);
      EXPECT_EQ(f.text("?FRM:AGR"), "A1");
    }
    f.press("?Cancel");
    run.join();
  }
}

TEST_P(FormConventionsTest, TheLookupButtonCallsWithoutCheckingAndKeepsTheFieldWhenCancelled) {
  addAgreement("A1", "Alfa");
  addAgreement("B2", "Beta");
  auto run = openForm(InsertRecord);
  auto f = ui.waitWindow(kForm);
  // A1 is a known code and opens nothing. A1X below is unknown, but the button neither rejects it
  // nor clears it when the lookup is cancelled.
  f.type("?FRM:AGR", "A1");
  f.edit("?FRM:AGR", "A1X");  // typed, not yet accepted: the button takes it
  f.press("?CallLookup");
  closeLookup(kLookup, kForm);
  EXPECT_EQ(f.text("?FRM:AGR"), "A1X");
  f.press("?CallLookup");
  choose(kLookup, 2, kForm);
  EXPECT_EQ(f.text("?FRM:AGR"), "B2");
  f.press("?Cancel");
  run.join();
}

// ----- date button -----

TEST_P(FormConventionsTest, TheDateButtonAsksThePickerWithTheFieldsDayAndStoresWhatItAnswers) {
  // The arguments are month, day, year; the entry's picture shows them as 15.03.2024.
  long day = makeDate(3, 15, 2024);
  auto run = openForm(InsertRecord);
  auto f = ui.waitWindow(kForm);
  ffw.answerDates(day);
  f.press("?Button7");
  EXPECT_EQ(f.text("?FRM:START"), "15.03.2024");
  // Day 0 is the blank date, so this answer empties the field.
  ffw.answerDates(0);
  f.press("?Button7");
  EXPECT_EQ(f.text("?FRM:START"), "");
  // These are the days passed to the picker, not its answers: 0 while the field was still blank,
  // then the day the first press had stored.
  EXPECT_EQ(ffw.datesAsked(), (std::vector<long>{0, day}));
  f.press("?Cancel");
  run.join();
}

// ----- "Aceptar" -----

TEST_P(FormConventionsTest, AcceptingChecksEveryFieldAgainAndARefusedCodeStopsTheSave) {
  addAgreement("A1", "Alfa");
  auto run = openForm(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:CODE", "R1");
  f.type("?FRM:AGR", "Z9");
  closeLookup(kLookup, kForm);
  // Moves the focus off the agreement, so finding it there again after "?OK" shows that the accept
  // pass put it back.
  f.focusOn("?FRM:AMOUNT");
  f.press("?OK");
  closeLookup(kLookup, kForm);  // the pass checked the code again
  EXPECT_EQ(f.focus(), "?FRM:AGR");
  EXPECT_TRUE(f.isOpen());
  // Reads into the test thread's own FRM, so the open form is not disturbed.
  EXPECT_FALSE(readRecord("R1"));
  f.press("?OK");
  // choose() does not fit here: it waits for the form to come back, and this time the form saves
  // and closes.
  auto list = ui.waitWindow(kLookup);
  list.chooseRow("?Browse:1", 1);
  list.press("?Select:2");  // the pass goes on and the record is saved
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.AGR.clip(), "A1");
}

TEST_P(FormConventionsTest, ARequiredFieldLeftBlankTakesTheFocusAndNothingIsSaved) {
  // Switches the field rules on for this file; which field is required is set in the loop.
  ffw.settings("FRM", std::string(18, ' ') + "1");
  for (const char* field : {"?FRM:CODE", "?FRM:AMOUNT"}) {
    ffw.fieldRuleFor("FRM", field, "", "                    00100");
    auto run = openForm(InsertRecord);
    auto f = ui.waitWindow(kForm);
    // In the first round the code is blank. In the second it is R1 and the amount of 0 counts as
    // left blank. The amount is 0 in both rounds, but in the first it has no rule and does not
    // stop the save.
    f.type("?FRM:CODE", field == std::string("?FRM:CODE") ? "" : "R1");
    f.type("?FRM:AMOUNT", "0");
    f.press("?OK");
    EXPECT_EQ(f.focus(), field);
    EXPECT_TRUE(f.isOpen());
    f.press("?Cancel");
    run.join();
    EXPECT_EQ(response, RequestCancelled);
    EXPECT_FALSE(readRecord("R1"));
    // Withdraws the rule, so that the next round has one required field and the focus can only be
    // due to that one.
    ffw.fieldRuleFor("FRM", field, "", "");
  }
}

TEST_P(FormConventionsTest, InsertAddsChangeWritesBackAndDeleteRemoves) {
  auto run = openForm(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:CODE", "R1");
  f.type("?FRM:AMOUNT", "12.5");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.AMOUNT.num(), 12.5);
  // Never typed: it comes from the insert defaults, while the typed 12.5 replaced the default
  // amount of 100.
  EXPECT_EQ(FRM.NOTE.clip(), "nueva");

  auto change = openForm(ChangeRecord, "R1");
  // The earlier driver belonged to a window that has closed; a new one is needed for each form
  // opened.
  f = ui.waitWindow(kForm);
  EXPECT_EQ(trim(f.text("?FRM:AMOUNT")), "12.50");
  f.type("?FRM:NOTE", "cambiada");
  f.press("?OK");
  change.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.NOTE.clip(), "cambiada");
  // Still one record: the change rewrote R1 and did not add a second.
  EXPECT_EQ(AccessFRM.records(), 1);

  auto remove = openForm(DeleteRecord, "R1");
  // A delete needs nothing typed; accepting the form is what removes the record.
  ui.waitWindow(kForm).press("?OK");
  remove.join();
  EXPECT_EQ(response, RequestCompleted);
  EXPECT_FALSE(readRecord("R1"));
}

TEST_P(FormConventionsTest, ADuplicateCodeIsShownByTheErrorManagerAndTheFormStaysOpen) {
  // Installed for this test alone, so it is also removed here, once the form's thread has ended.
  installStopDialog();
  addRecord("R1", "", 1);
  auto run = openForm(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:CODE", "R1");
  f.press("?OK");
  auto box = ui.waitMessage();
  // What happened to which record and what to do; the driver's text follows for support.
  EXPECT_EQ(box.text().substr(0, box.text().find("|UIFRM: ")),
            "Ya existe el registro R1 en el archivo UIFRM.|Cambie la clave y vuelva a grabar, o busque el registro "
            "que ya existe.");
  box.answer(MessageButton::Ok);
  EXPECT_TRUE(f.isOpen());
  f.press("?Cancel");
  run.join();
  removeStopDialog();
  EXPECT_EQ(response, RequestCancelled);
  ASSERT_TRUE(readRecord("R1"));
  // The stored amount is still 1 and not the insert default of 100, so the refused insert did not
  // touch the existing record.
  EXPECT_EQ(FRM.AMOUNT.num(), 1.0);
}

// ----- view mode and rights -----

TEST_P(FormConventionsTest, AFormOpenedToViewCallsNothingWritesNothingAndAnswersCancelled) {
  addRecord("R1", "A1", 10);
  auto run = openForm(ViewRecord, "R1");
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:AMOUNT", "99");
  f.press("?CallLookup");
  // Z9 is unknown and would open the lookup in a form that can be edited. Here neither it nor the
  // button opens a window, so the list below holds the form alone.
  f.type("?FRM:AGR", "Z9");
  EXPECT_EQ(ui.windowsOpened(), Lines{kForm});
  f.press("?OK");
  run.join();
  // "?OK" closes a viewed form but answers cancelled, so the caller does not take the 99 typed
  // above for a saved change.
  EXPECT_EQ(response, RequestCancelled);
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.AMOUNT.num(), 10.0);
}

TEST_P(FormConventionsTest, ARequestWhoseRightIsMissingOpensTheFormToView) {
  struct Case {
    int request;
    RightsFlags flags;
    bool view;
  };
  // The first three flags allow insert, change and delete, in that order. The last two rows mark
  // the edge: with only the fourth flag set a change opens to view, but with no flag set at all
  // the form is not restricted.
  const std::vector<Case> cases{
      {InsertRecord, {false, true, true, false}, true},  {ChangeRecord, {true, false, true, false}, true},
      {DeleteRecord, {true, true, false, false}, true},  {InsertRecord, {true, false, false, false}, false},
      {ChangeRecord, {false, false, false, true}, true}, {ChangeRecord, {false, false, false, false}, false},
  };
  addAgreement("A1", "Alfa");
  for (const auto& c : cases) {
    addRecord("R1", "A1", 10);
    ffw.grant("Qt1cv:frmFRM", c.flags);
    auto run = openForm(c.request, c.request == InsertRecord ? "" : "R1");
    auto f = ui.waitWindow(kForm);
    EXPECT_EQ(f.status(0) == "View Record", c.view) << "request " << c.request << " rights " << c.flags.sum();
    // The code is typed even in view mode, to show that it is not written.
    if (c.request != DeleteRecord) f.type("?FRM:CODE", "R2");
    f.press("?OK");
    run.join();
    EXPECT_EQ(response, c.view ? RequestCancelled : RequestCompleted) << "request " << c.request;
    // R1 survives a view and an insert. A permitted change renames it to R2 and a permitted delete
    // removes it, so in both cases it is gone.
    EXPECT_EQ(readRecord("R1"), c.view || c.request == InsertRecord);
    EXPECT_EQ(readRecord("R2"), !c.view && c.request != DeleteRecord);
    // Both codes are removed so that the next round can add R1 again without a duplicate. remove()
    // takes no key: readRecord() has to load the record first.
    AccessFRM.open();
    for (const char* code : {"R1", "R2"})
      if (readRecord(code)) AccessFRM.remove();
    AccessFRM.close();
  }
}

// ----- the form's own record -----

TEST_P(FormConventionsTest, AProcedureThatReadsAnotherRecordOfTheFileLeavesTheFormOnItsOwn) {
  ffw.settings("FRM", "LOGFRM");
  addAgreement("A1", "Alfa");
  addAgreement("A2", "Beta");
  addRecord("R1", "A1", 10, "uno");
  // R2 differs from R1 in amount and note, so any value that leaked from it into the form would
  // show.
  addRecord("R2", "A1", 20, "dos");
  auto run = openForm(ChangeRecord, "R1");
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:AMOUNT", "15");
  f.press("?CallLookup:2");
  auto pick = ui.waitWindow("Elegir Otro");
  pick.type("?Other", "R2");
  // PickOther loads R2 into the form's own FRM buffer and leaves agreement A2 in AGR. Of all this
  // only the agreement may reach the form.
  pick.press("?Pick");
  ui.waitWindow(kForm);
  EXPECT_EQ(f.text("?FRM:CODE"), "R1");
  EXPECT_EQ(f.text("?FRM:AGR"), "A2");
  // The 15 was typed but not yet saved. Reading R1 from the file again would show 10.00, so the
  // form must restore its edited record.
  EXPECT_EQ(trim(f.text("?FRM:AMOUNT")), "15.00");
  EXPECT_EQ(f.text("?FRM:NOTE"), "uno");
  f.press("?OK");
  run.join();
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.AGR.clip(), "A2");
  EXPECT_EQ(FRM.AMOUNT.num(), 15.0);
  EXPECT_EQ(FRM.NOTE.clip(), "uno");
  ASSERT_TRUE(readRecord("R2"));
  EXPECT_EQ(FRM.AGR.clip(), "A1");
  EXPECT_EQ(FRM.AMOUNT.num(), 20.0);
  auto logs = ffw.logs();
  ASSERT_EQ(logs.size(), 2u);
  // CODE is the first field of the image, so the entry begins with "R1" and its terminator. The
  // length 3 is given because the literal contains a NUL.
  for (const auto& log : logs) EXPECT_EQ(std::string(log.image.begin(), log.image.begin() + 3), std::string("R1\0", 3));
}

// ----- field history -----

TEST_P(FormConventionsTest, TheHistoryKeyPutsBackTheValueOfTheLastRecordSavedOnTheThread) {
  // Both forms run on one thread because the history belongs to the thread; openForm() would start
  // a new one for each and the second form would find nothing.
  auto run = ui.start([] {
    for (int i = 0; i < 2; ++i) {
      GlobalRequest = InsertRecord;
      frmFRM();
    }
  });
  auto first = ui.waitWindow(kForm);
  first.key(KeyCode::FieldHistory, "?FRM:CODE");
  EXPECT_EQ(first.text("?FRM:CODE"), "");  // nothing saved on this thread yet
  first.type("?FRM:CODE", "R1");
  first.type("?FRM:AMOUNT", "7");
  first.press("?OK");
  // Both windows have the same caption. Without this wait the next line could find the first one
  // again.
  first.waitClosed();
  auto second = ui.waitWindow(kForm);
  // Typed so that recalling the code can be seen to leave the other fields alone: the amount stays
  // 8.00 until the key is pressed on its own entry.
  second.type("?FRM:AMOUNT", "8");
  second.key(KeyCode::FieldHistory, "?FRM:CODE");
  EXPECT_EQ(second.text("?FRM:CODE"), "R1");
  EXPECT_EQ(trim(second.text("?FRM:AMOUNT")), "8.00");
  second.key(KeyCode::FieldHistory, "?FRM:AMOUNT");
  EXPECT_EQ(trim(second.text("?FRM:AMOUNT")), "7.00");
  second.press("?Cancel");
  run.join();
}

// Tests written with TEST_P get their parameter from an instantiation; without this line none of
// the bodies above would run.
QT1CV_INSTANTIATE_DB_SUITE(FormConventionsTest);

}  // namespace
}  // namespace qt1cv::formtest
