// A save the file or the audit log refuses: while its message waits on the clerk, the save's
// transaction is over, so other users write on undisturbed; nothing of the save is kept.
#include <gtest/gtest.h>

#include <chrono>

#include "runtime/data/database.h"
#include "runtime/data/lock_wait.h"
#include "runtime/ui/form/form_fixture.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/stop_dialog.h"

namespace qt1cv::formtest {
namespace {

using namespace std::chrono_literals;

const char* kForm = "Registro de Prueba";

class RefusedSaveTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    installStopDialog();
    addRecord("R1", "", 10, "vieja");
  }
  void TearDown() override {
    setLockWaitLimit(30s);
    removeStopDialog();
    FormTest::TearDown();
  }
  // Another user's write of R1 that gives up after a short wait for a lock.
  void otherUserWritesR1() {
    const std::string update = "UPDATE UIFRM SET NOTE = 'de otro' WHERE CODE = 'R1'";
    if (GetParam() == DbKind::SQLite) {
      setLockWaitLimit(300ms);
      EXPECT_NO_THROW(runAsOtherUser(update)) << "the other user waited on the form's transaction";
      setLockWaitLimit(30s);
    } else {
      EXPECT_NO_THROW(runAsOtherUser({"SET lock_timeout = '300ms'", update}))
          << "the other user waited on the form's transaction";
    }
  }
};

TEST_P(RefusedSaveTest, ADuplicateKeyIsShownAfterTheSavesTransactionEnded) {
  auto run = openForm(InsertRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:CODE", "R1");
  f.press("?OK");
  auto box = ui.waitMessage();
  otherUserWritesR1();
  box.answer(MessageButton::Ok);
  EXPECT_TRUE(f.isOpen());
  f.press("?Cancel");
  run.join();
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.NOTE.clip(), "de otro");
  EXPECT_EQ(AccessFRM.records(), 1);
}

TEST_P(RefusedSaveTest, AChangeTheAuditLogRefusesIsUndoneBeforeItsMessageIsShown) {
  ffw.settings("FRM", "LOGFRM");
  ffw.refuseLogs();
  auto run = openForm(ChangeRecord, "R1");
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:AMOUNT", "250");
  f.press("?OK");
  auto box = ui.waitMessage();
  otherUserWritesR1();
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.AMOUNT.num(), 10.0) << "the refused change is not written";
  box.answer(MessageButton::Ok);
  EXPECT_TRUE(f.isOpen());
  f.press("?Cancel");
  run.join();
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.AMOUNT.num(), 10.0);
  EXPECT_EQ(FRM.NOTE.clip(), "de otro");
}

QT1CV_INSTANTIATE_DB_SUITE(RefusedSaveTest);

}  // namespace
}  // namespace qt1cv::formtest
