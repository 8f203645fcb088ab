// A form saved while another process writes to the embedded database: the save waits with the
// wait cursor, then tells the clerk so and keeps the form open with his edits, and saves them
// once the other process is done.
#include <gtest/gtest.h>

#include <chrono>

#include "runtime/core/text.h"
#include "runtime/data/database.h"
#include "runtime/ui/form/form_fixture.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/stop_dialog.h"
#include "support/held_lock.h"

namespace qt1cv::formtest {
namespace {

using namespace std::chrono_literals;

const char* kForm = "Registro de Prueba";

class BusySaveTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    installStopDialog();
  }
  void TearDown() override {
    removeStopDialog();
    FormTest::TearDown();
  }
};

TEST_P(BusySaveTest, ASaveUnderAHeldWriteLockKeepsTheFormAndItsEditsUntilItCanBeWritten) {
  addRecord("R1", "", 10, "vieja");
  auto run = openForm(ChangeRecord, "R1");
  auto f = ui.waitWindow(kForm);
  f.type("?FRM:AMOUNT", "250");
  HeldWriteLock other(300ms);
  auto pressed = std::chrono::steady_clock::now();
  f.press("?OK");
  auto box = ui.waitMessage();
  EXPECT_GE(std::chrono::steady_clock::now() - pressed, 300ms) << "the save waited for the lock first";
  EXPECT_EQ(box.caption(), "Atencion");
  EXPECT_EQ(box.lines(), (std::vector<std::string>{
                             "Otro usuario esta grabando en la base de datos. Intente de nuevo en un momento.",
                             "No se grabo el registro R1 del archivo UIFRM.", "UIFRM: database is locked"}));
  EXPECT_EQ(ui.cursorChanges(), (std::vector<bool>{true, false})) << "the wait cursor while the save waited";
  box.answer(MessageButton::Ok);
  EXPECT_TRUE(f.isOpen());
  EXPECT_EQ(trim(f.text("?FRM:AMOUNT")), "250.00");
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.AMOUNT.num(), 10) << "nothing was written";

  other.release();
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(readRecord("R1"));
  EXPECT_EQ(FRM.AMOUNT.num(), 250);
  EXPECT_EQ(FRM.NOTE.clip(), "vieja");
}

// The write lock of the embedded database.
INSTANTIATE_TEST_SUITE_P(Db, BusySaveTest, ::testing::Values(DbKind::SQLite), dbTestName);

}  // namespace
}  // namespace qt1cv::formtest
