// An approval the database refuses: while its message waits on the clerk, neither its
// transaction nor the engine run is held, so other users write and other windows' engines run;
// the agreement keeps its state.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "module/frame/engine_run.h"
#include "module/quotes/quote_fixture.h"
#include "platform/datamodule/files.h"
#include "runtime/data/lock_wait.h"

namespace qt1cv {
namespace {

using namespace std::chrono_literals;

class RefusedApprovalTest : public QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    addAgreement("C001");
    addItem({.owner = "C001"});
    // A rule of the database that refuses every change of an agreement.
    if (GetParam() == DbKind::SQLite)
      runAsOtherUser("CREATE TRIGGER refuse_cnv BEFORE UPDATE ON CNV BEGIN SELECT RAISE(ABORT, 'refused'); END");
    else
      runAsOtherUser(std::vector<std::string>{"CREATE FUNCTION refuse_cnv() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                      "LANGUAGE plpgsql",
                      "CREATE TRIGGER refuse_cnv BEFORE UPDATE ON CNV FOR EACH ROW EXECUTE FUNCTION refuse_cnv()"});
  }
  void TearDown() override {
    setLockWaitLimit(30s);
    QuoteTest::TearDown();
  }
};

TEST_P(RefusedApprovalTest, ItsMessageWaitsOnTheClerkWithNoTransactionAndNoEngineRunHeld) {
  auto run = runAgreement(4, "C001");
  auto box = ui.waitMessage();
  auto otherEngine = std::async(std::launch::async, [] { EngineRun other; });
  EXPECT_EQ(otherEngine.wait_for(2s), std::future_status::ready) << "another window's engine waited on the message";
  setLockWaitLimit(300ms);
  EXPECT_NO_THROW(runAsOtherUser("UPDATE CNVZ SET DESCRIPCION = 'de otro' WHERE CONVENIO = 'C001'"))
      << "another user's write waited on the approval's transaction";
  setLockWaitLimit(30s);
  box.answer(MessageButton::Ok);
  run.join();
  otherEngine.wait();
  CNV.clear();
  CNV.CONVENIO = "C001";
  ASSERT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Benign);
  EXPECT_EQ(CNV.ESTADO.clip(), "");
}

QT1CV_INSTANTIATE_DB_SUITE(RefusedApprovalTest);

}  // namespace
}  // namespace qt1cv
