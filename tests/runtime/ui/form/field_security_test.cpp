// Field rules and the audit log of the forms under them, through the test forms: the file
// settings' switches, the group switch, the order in which a rule's flags apply, and what the
// audit log writes for each way a form ends.
#include <gtest/gtest.h>

#include "runtime/core/text.h"
#include "runtime/ui/form/form_fixture.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/keys.h"

namespace qt1cv::formtest {
namespace {

using Bytes = std::vector<unsigned char>;
// Must equal the caption that frmFRM gives its window, as the tests find the form by it.
const char* kForm = "Registro de Prueba";

// Settings of 21 characters: audit key, then positions 19, 20 and 21.
std::string settings(const std::string& key, char rulesOn, char group, char forbidden) {
  // Example: key "LOGFRM" with '1', '1', '1' gives the six letters, twelve blanks and "111". An
  // empty key gives 18 blanks, which means no audit log. Keys must fit 18 characters for the
  // switches to stay in their places.
  return padToWidth(key, 18) + rulesOn + group + forbidden;
}

// A rule: prompt text, then the five flags (positions 21-25).
std::string rule(const std::string& prompt, const std::string& flags) { return padToWidth(prompt, 20) + flags; }

// The stored record image of a code.
Bytes imageOf(const std::string& code) {
  // Reads into the calling thread's own FRM buffer, not the one a form is working on. The result
  // is not looked at, so the code must exist for the image to mean anything.
  readRecord(code);
  return FRM.image();
}

// The image the log is expected to hold for a record: exactly 1500 bytes, blanks added behind a
// shorter one and the rest cut from a longer one.
Bytes logImageOf(Bytes record) {
  record.resize(1500, ' ');
  return record;
}

class FieldSecurityTest : public FormTest {
 protected:
  // The agreement that the records of these tests point to is added after the base set-up, which
  // prepares the database.
  void SetUp() override {
    FormTest::SetUp();
    addAgreement("A1", "Alfa");
  }
};

// ----- field rules -----

TEST_P(FieldSecurityTest, FormsForbiddenByTheirSettingsCloseBeforeTakingAnyInput) {
  addRecord("R1", "A1", 10);
  // Once with every switch and an audit key, once with nothing but the last position, which shows
  // that this one position is enough.
  for (const std::string& s : {settings("LOGFRM", '1', '1', '1'), settings("", ' ', ' ', '1')}) {
    ffw.settings("FRM", s);
    auto run = openForm(ChangeRecord, "R1");
    // No button is pressed beforehand: the thread can end only because the form closes by itself.
    run.join();
    EXPECT_EQ(response, RequestCancelled);
    EXPECT_TRUE(ui.openWindows().empty());
  }
  EXPECT_TRUE(ffw.logs().empty());
}

TEST_P(FieldSecurityTest, RulesApplyOnlyWhenSwitchedOnAndForTheGroupTheSwitchNames) {
  // Both rules stay in place for all the cases, so the switches alone decide which is used. The
  // differing prompt text tells which one it was, and the "00000" flags change nothing else.
  ffw.fieldRuleFor("FRM", "?FRM:CODE", "GRP1", rule("Del Grupo :", "00000"));
  ffw.fieldRuleFor("FRM", "?FRM:CODE", "", rule("Sin Grupo :", "00000"));
  struct Case {
    char on, group;
    std::string prompt;
  };
  // Rules apply only with '1' in the first switch; blank and '0' both leave the form's own prompt.
  // In the group switch only '1' selects the group's rule, and '0', blank and 'X' all lead to the
  // rule without a group.
  const std::vector<Case> cases{{' ', '1', "Codigo :"},    {'0', '1', "Codigo :"},    {'1', '1', "Del Grupo :"},
                                {'1', '0', "Sin Grupo :"}, {'1', ' ', "Sin Grupo :"}, {'1', 'X', "Sin Grupo :"}};
  for (const auto& c : cases) {
    ffw.settings("FRM", settings("", c.on, c.group, ' '));
    auto run = openForm(InsertRecord);
    auto f = ui.waitWindow(kForm);
    EXPECT_EQ(f.prompt("?FRM:CODE"), c.prompt) << "switches '" << c.on << c.group << "'";
    f.press("?Cancel");
    run.join();
  }
}

TEST_P(FieldSecurityTest, ARuleRelabelsThenDisablesOnChangeThenTakesTheFirstOfHideDisableNotRequiredRequired) {
  ffw.settings("FRM", settings("", '1', ' ', ' '));
  addRecord("R1", "A1");
  struct Shown {
    bool hidden, disabled, required;
    // Compares all three states at once; the cases are checked through this operator.
    bool operator==(const Shown&) const = default;
  };
  struct Case {
    std::string flags;
    int request;
    Shown shown;
  };
  // By position the flags mean disable, not required, required, hide, and disable on change. Thus
  // "10010" has disable and hide, and hide wins; "01100" has not required and required, and not
  // required wins. The fifth flag stands apart from that choice: "00101" on a change both disables
  // the entry and makes it required, while "00001" on an insert does nothing.
  const std::vector<Case> cases{
      {"10010", InsertRecord, {true, false, false}},  // hide wins over disable
      {"10000", InsertRecord, {false, true, false}},  {"01100", InsertRecord, {false, false, false}},
      {"00100", InsertRecord, {false, false, true}},  {"00001", ChangeRecord, {false, true, false}},
      {"00001", InsertRecord, {false, false, false}}, {"00101", ChangeRecord, {false, true, true}},
      {"     ", ChangeRecord, {false, false, false}},
  };
  for (const auto& c : cases) {
    ffw.fieldRuleFor("FRM", "?FRM:AMOUNT", "", rule("Monto :", c.flags));
    // An insert starts without a record; the other cases load R1 first.
    auto run = openForm(c.request, c.request == InsertRecord ? "" : "R1");
    auto f = ui.waitWindow(kForm);
    Shown shown{f.hidden("?FRM:AMOUNT"), f.disabled("?FRM:AMOUNT"), f.required("?FRM:AMOUNT")};
    EXPECT_TRUE(shown == c.shown) << "flags '" << c.flags << "' request " << c.request;
    // The new label appears with any flags, even blank ones or those that hide the entry. The
    // form's own text is "Valor :".
    EXPECT_EQ(f.prompt("?FRM:AMOUNT"), "Monto :");
    // An entry without a rule must stay as the form made it.
    EXPECT_FALSE(f.hidden("?FRM:CODE") || f.disabled("?FRM:CODE") || f.required("?FRM:CODE"));
    f.press("?Cancel");
    run.join();
  }
}

TEST_P(FieldSecurityTest, TheSecurityDefinitionReceivesTheFieldsUnderRulesEvenWithRulesOff) {
  auto run = openForm(InsertRecord);
  auto f = ui.waitWindow(kForm);
  // No file settings are given in this test, so the rule switch is blank. The key first raises a
  // question, and the definition is opened after Yes.
  f.key(KeyCode::AltF12);
  ui.waitMessage().answer(MessageButton::Yes);
  f.press("?Cancel");
  run.join();
  auto definitions = ffw.definitions();
  ASSERT_EQ(definitions.size(), 1u);
  // These are the four controls listed in frmMember, in that order and each with the file tag. The
  // note and the lookup buttons are not in that list and so do not appear.
  EXPECT_EQ(definitions[0].second, (std::vector<FieldRuleEntry>{{"?FRM:CODE", "FRM"},
                                                                {"?FRM:AGR", "FRM"},
                                                                {"?FRM:START", "FRM"},
                                                                {"?FRM:AMOUNT", "FRM"}}));
}

// ----- audit log -----

TEST_P(FieldSecurityTest, NothingIsLoggedWithoutAKeyOnCancelOrWhenAChangeChangedNothing) {
  addRecord("R1", "A1", 10);
  struct Case {
    std::string key;
    bool edit;
    const char* button;
  };
  const std::vector<Case> cases{{"", true, "?OK"}, {"LOGFRM", true, "?Cancel"}, {"LOGFRM", false, "?OK"}};
  // Each case starts from the record as the one before left it.
  for (const auto& c : cases) {
    ffw.settings("FRM", settings(c.key, ' ', ' ', ' '));
    auto run = openForm(ChangeRecord, "R1");
    auto f = ui.waitWindow(kForm);
    // With edit false the entry gets the text it already shows, so OK saves a record in which
    // nothing is different.
    f.type("?FRM:AMOUNT", c.edit ? "11" : f.text("?FRM:AMOUNT"));  // or typed again as it is
    f.press(c.button);
    run.join();
    EXPECT_TRUE(ffw.logs().empty()) << "key '" << c.key << "' " << c.button;
  }
}

TEST_P(FieldSecurityTest, AChangeLogsTheRecordBeforeAndAfterCutTo1500Bytes) {
  ffw.settings("FRM", settings("LOGFRM", ' ', ' ', ' '));
  // The note starts at byte 64 of the record (21 + 31 + 4 + 8), so 1700 characters reach well past
  // byte 1500 and the log has something to cut.
  addRecord("R1", "A1", 10, std::string(1700, 'x'));
  // Taken before the form opens, as the save replaces the stored record.
  Bytes before = imageOf("R1");
  auto run = openForm(ChangeRecord, "R1");
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:AMOUNT", "11");
  f.press("?OK");
  run.join();
  Bytes after = imageOf("R1");
  auto logs = ffw.logs();
  ASSERT_EQ(logs.size(), 2u);
  // Action 9 marks the image from before. The entry after it carries the request of the form and
  // the image as saved.
  EXPECT_EQ(logs[0].action, 9);
  EXPECT_EQ(logs[1].action, ChangeRecord);
  EXPECT_EQ(logs[0].key, padToWidth("LOGFRM", 18));
  EXPECT_EQ(logs[0].fileTag, "FRM");
  EXPECT_EQ(logs[0].image, Bytes(before.begin(), before.begin() + 1500));
  EXPECT_EQ(logs[1].image, Bytes(after.begin(), after.begin() + 1500));
}

TEST_P(FieldSecurityTest, AChangeBeyondTheLoggedBytesIsStillLogged) {
  ffw.settings("FRM", settings("LOGFRM", ' ', ' ', ' '));
  addRecord("R1", "A1", 10, std::string(1700, 'x'));
  auto run = openForm(ChangeRecord, "R1");
  auto f = ui.waitWindow(kForm);
  // The first 1600 characters stay the same and the "y" replaces the x at byte 64 + 1600 = 1664,
  // so the change lies wholly behind the 1500 logged bytes.
  f.type("?FRM:NOTE", std::string(1600, 'x') + "y");
  f.press("?OK");
  run.join();
  auto logs = ffw.logs();
  ASSERT_EQ(logs.size(), 2u);
  // Both logged images are equal and there are still two entries: whether something changed has to
  // be judged on the whole record and not on the logged part.
  EXPECT_EQ(logs[0].image, logs[1].image);
}

TEST_P(FieldSecurityTest, InsertLogsABlankImageThenTheNewRecordAndDeleteLogsTheRecordTwice) {
  ffw.settings("FRM", settings("LOGFRM", ' ', ' ', ' '));
  auto run = openForm(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:CODE", "R1");
  f.press("?OK");
  run.join();
  // Read while the record still exists; the delete that follows removes it.
  Bytes added = imageOf("R1");
  auto del = openForm(DeleteRecord, "R1");
  ui.waitWindow(kForm).press("?OK");
  del.join();
  auto logs = ffw.logs();
  ASSERT_EQ(logs.size(), 4u);
  EXPECT_EQ(logs[0].action, 9);
  // For an insert the image from before is pure blanks, not the record with its default values.
  EXPECT_EQ(logs[0].image, Bytes(1500, ' '));
  EXPECT_EQ(logs[1].action, InsertRecord);
  EXPECT_EQ(logs[1].image, Bytes(added.begin(), added.begin() + 1500));
  EXPECT_EQ(logs[2].action, 9);
  EXPECT_EQ(logs[3].action, DeleteRecord);
  // A delete has no later state, so the record as it was stands in both of its entries.
  EXPECT_EQ(logs[2].image, logs[1].image);
  EXPECT_EQ(logs[3].image, logs[1].image);
}

TEST_P(FieldSecurityTest, ARecordShorterThan1500BytesIsLoggedPaddedWithBlanks) {
  ffw.settings("AGR", settings("LOGAGR", ' ', ' ', ' '));
  AGR.CODE = "A1";
  AccessAGR.fetch(AGR.AGRCODE);
  // The test thread's copy of the record before the change, kept to compare with the log.
  Bytes before = AGR.image();
  auto run = ui.start([] {
    AccessAGR.open();
    AGR.CODE = "A1";
    // Fetched again inside the started function because the form edits the buffer of its own
    // thread; the fetch above does not fill that one.
    AccessAGR.fetch(AGR.AGRCODE);
    AccessAGR.close();
    GlobalRequest = ChangeRecord;
    frmAGRLog();
  });
  auto f = ui.waitWindow("Registro Corto");
  f.type("?AGR:NAME", "Alfa Dos");
  f.press("?OK");
  run.join();
  // Brings the saved name into this thread's buffer, which otherwise would still hold the old
  // record when AGR.image() is compared below.
  AccessAGR.fetch(AGR.AGRCODE);
  auto logs = ffw.logs();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].image, logImageOf(before));
  EXPECT_EQ(logs[1].image, logImageOf(AGR.image()));
  // Makes sure the new name reached the log; two identical images would mean that the change was
  // lost.
  EXPECT_NE(logs[0].image, logs[1].image);
}

QT1CV_INSTANTIATE_DB_SUITE(FieldSecurityTest);

}  // namespace
}  // namespace qt1cv::formtest
