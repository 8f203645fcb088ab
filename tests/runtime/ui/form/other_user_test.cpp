// Two users on one record: a form's save or delete after another user saved the record is
// refused, shows the other user's changes beside the form's own, and the next "Aceptar" writes
// both; the audit entries describe what was written over.
#include <gtest/gtest.h>

#include "runtime/core/text.h"
#include "runtime/ui/form/form_fixture.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/stop_dialog.h"

namespace qt1cv::formtest {
namespace {

using Bytes = std::vector<unsigned char>;
const char* kForm = "Registro de Prueba";
// Compared whole with the box's text in expectRefused, so any change to the form's wording must be
// made here too.
const char* kChanged =
    "Otro usuario modifico este registro despues de abrirlo. Se muestran sus cambios junto a los suyos: revise y "
    "pulse Aceptar para grabar.";

// Each test starts from R1 with agreement A1, amount 10 and note "vieja". A2 exists so that
// another user can move the record to it.
class OtherUserTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    addAgreement("A1", "Alfa");
    addAgreement("A2", "Beta");
    addRecord("R1", "A1", 10, "vieja");
  }
  // "Aceptar" is refused with the message; the form stays open.
  void expectRefused(WindowDriver& form) {
    // The box has to be answered before the form can be driven again, so callers may read its
    // fields or press "?OK" as soon as this returns.
    form.press("?OK");
    auto box = ui.waitMessage();
    EXPECT_EQ(box.text(), kChanged);
    EXPECT_EQ(box.caption(), "Revise");
    EXPECT_EQ(box.icon(), Icon::Information);
    box.answer(MessageButton::Ok);
    EXPECT_TRUE(form.isOpen());
  }
};

// Three versions of R1 meet here: as opened (10, A1, "vieja"), as typed (11, "mia") and as the
// other user stored it (20, A2). The merge keeps typed fields and takes the others from the
// database, giving 11, A2, "mia".
TEST_P(OtherUserTest, AChangeSavedMeanwhileIsShownWithTheFormsOwnAndBothAreWrittenOnTheNextAccept) {
  auto run = openForm(ChangeRecord, "R1");
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:AMOUNT", "11");
  f.type("?FRM:NOTE", "mia");
  // Runs while the form is open, so the form still holds the values it read before this update.
  runAsOtherUser("UPDATE UIFRM SET AMOUNT = 20, AGR = 'A2' WHERE CODE = 'R1'");
  expectRefused(f);
  EXPECT_EQ(trim(f.text("?FRM:AMOUNT")), "11.00");  // the form's own edit wins its field
  EXPECT_EQ(f.text("?FRM:AGR"), "A2");
  EXPECT_EQ(f.text("?FRM:NOTE"), "mia");
  // A successful read fills the FRM buffer that the next checks look at, hence ASSERT and not
  // EXPECT.
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.NOTE.clip(), "vieja") << "nothing is written on the refusal";
  EXPECT_EQ(FRM.AMOUNT.num(), 20.0);

  f.press("?OK");
  run.join();
  // The response is settled only once the procedure has ended, so it is read after the join.
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.AMOUNT.num(), 11.0);
  EXPECT_EQ(FRM.AGR.clip(), "A2");
  EXPECT_EQ(FRM.NOTE.clip(), "mia");
}

// The second update touches only AGR, so the second refusal shows that a save is checked against
// the record as last shown, not as first opened. The amount 20 from the first update must survive
// to the end although nobody typed it in the form.
TEST_P(OtherUserTest, AChangeSavedAgainBeforeTheSecondAcceptIsRefusedAgain) {
  auto run = openForm(ChangeRecord, "R1");
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:NOTE", "mia");
  runAsOtherUser("UPDATE UIFRM SET AMOUNT = 20 WHERE CODE = 'R1'");
  expectRefused(f);
  runAsOtherUser("UPDATE UIFRM SET AGR = 'A2' WHERE CODE = 'R1'");
  expectRefused(f);
  f.press("?OK");
  run.join();
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.AMOUNT.num(), 20.0);
  EXPECT_EQ(FRM.AGR.clip(), "A2");
  EXPECT_EQ(FRM.NOTE.clip(), "mia");
}

// The first "?OK" only brings the other user's note into the form and leaves the record stored;
// the second one deletes it.
TEST_P(OtherUserTest, ADeleteOfARecordChangedMeanwhileShowsItAndDeletesOnlyWhenAskedAgain) {
  auto run = openForm(DeleteRecord, "R1");
  auto f = ui.waitWindow(kForm);
  runAsOtherUser("UPDATE UIFRM SET NOTE = 'de otro' WHERE CODE = 'R1'");
  expectRefused(f);
  EXPECT_EQ(f.text("?FRM:NOTE"), "de otro");
  EXPECT_TRUE(readRecord("R1"));
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  EXPECT_FALSE(readRecord("R1"));
}

// The key R1 exists again when the delete is asked for, but on a different record. Finding the key
// is therefore not enough: the delete must miss, and the new record must keep its note.
TEST_P(OtherUserTest, ADeleteOfARecordRemovedMeanwhileIsRefusedAndLeavesTheNewRecordOfItsKey) {
  installStopDialog();
  addRecord("R2", "A1");  // so that the new R1 cannot take the row of the old one
  auto run = openForm(DeleteRecord, "R1");
  auto f = ui.waitWindow(kForm);
  runAsOtherUser("DELETE FROM UIFRM WHERE CODE = 'R1'");
  addRecord("R1", "A2", 30, "nueva de otro");
  f.press("?OK");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.lines().at(0), "No se encontro el registro R1 del archivo UIFRM: otro usuario pudo haberlo borrado.");
  box.answer(MessageButton::Ok);
  EXPECT_TRUE(f.isOpen());
  // The refused form is still open, so it has to be cancelled or the join would wait for ever.
  f.press("?Cancel");
  run.join();
  removeStopDialog();
  EXPECT_EQ(response, RequestCancelled);
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.NOTE.clip(), "nueva de otro");
}

// Unlike a changed record, a removed one leaves nothing to merge, so the form can only be
// cancelled and R1 stays deleted.
TEST_P(OtherUserTest, AChangeOfARecordRemovedMeanwhileSaysInSpanishWhatHappenedAndWhatToDo) {
  installStopDialog();
  auto run = openForm(ChangeRecord, "R1");
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:NOTE", "mia");
  runAsOtherUser("DELETE FROM UIFRM WHERE CODE = 'R1'");
  f.press("?OK");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.lines(), (std::vector<std::string>{
                             "No se encontro el registro R1 del archivo UIFRM: otro usuario pudo haberlo borrado.",
                             "Cierre la ventana y vuelva a buscar el registro.",
                             "UIFRM: otro usuario borro el registro despues de que se leyo; no se grabo nada."}));
  box.answer(MessageButton::Ok);
  EXPECT_TRUE(f.isOpen());
  f.press("?Cancel");
  run.join();
  removeStopDialog();
  EXPECT_FALSE(readRecord("R1"));
}

// The before image must hold the amount 20 that the other user stored, not the 10 the form first
// read.
TEST_P(OtherUserTest, TheAuditBeforeImageIsTheStoredRecordTheSaveWritesOver) {
  ffw.settings("FRM", "LOGFRM");
  auto run = openForm(ChangeRecord, "R1");
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:NOTE", "mia");
  runAsOtherUser("UPDATE UIFRM SET AMOUNT = 20 WHERE CODE = 'R1'");
  expectRefused(f);
  EXPECT_TRUE(ffw.logs().empty()) << "a refused save logs nothing";
  readRecord("R1");
  // Copied now because the read after the save fills FRM again with the written record.
  Bytes replaced = FRM.image();
  f.press("?OK");
  run.join();
  readRecord("R1");
  Bytes written = FRM.image();
  auto logs = ffw.logs();
  // The entries are indexed below, so a wrong count must end the test here.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].action, 9);
  // A logged image is exactly the first 1500 bytes of the record's image.
  EXPECT_EQ(logs[0].image, Bytes(replaced.begin(), replaced.begin() + 1500));
  EXPECT_EQ(logs[1].image, Bytes(written.begin(), written.begin() + 1500));
}

QT1CV_INSTANTIATE_DB_SUITE(OtherUserTest);

}  // namespace
}  // namespace qt1cv::formtest
