// A generation while another process writes to the embedded database: it waits for the lock a
// bounded time, then writes no line of the budget, tells the clerk and says so in its run log.
#include <gtest/gtest.h>

#include "module/quotes/quote_fixture.h"
#include "support/held_lock.h"

namespace qt1cv {
namespace {

const char* kBusy = "Otro usuario esta grabando en la base de datos. Intente de nuevo en un momento.";

class BusyGenerationTest : public QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    addAgreement("C001");
    addAgreementMonths("C001", 1, 4);
    addItem({.owner = "C001", .rate = 100});
    agreementRun(2, "C001");  // what the engine reads once is in place before the lock is held
    removeLines("C001");
  }
};

TEST_P(BusyGenerationTest, AGenerationUnderAHeldWriteLockWritesNoLineAndSaysSo) {
  {
    HeldWriteLock other;
    auto run = runAgreement(2, "C001");
    auto box = ui.waitMessage();
    EXPECT_EQ(box.caption(), "Atencion");
    EXPECT_EQ(box.lines().front(), kBusy);
    box.answer(MessageButton::Ok);
    run.join();
  }
  EXPECT_EQ(lineCount("C001"), 0);
  std::vector<std::string> log = runLogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), std::string(" PRESUPUESTO NO GENERADO: ") + kBusy), log.end());

  agreementRun(2, "C001");  // once the other process is done
  EXPECT_EQ(lineCount("C001"), 4);
}

// The write lock of the embedded database.
INSTANTIATE_TEST_SUITE_P(Db, BusyGenerationTest, ::testing::Values(DbKind::SQLite), dbTestName);

}  // namespace
}  // namespace qt1cv
