// The general parameters stand in each thread's VSY buffer: loaded for the calling thread, and
// afresh at the start of every procedure thread.
#include "platform/datamodule/general_parameters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/datamodule/files.h"
#include "runtime/ui/threads.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

class GeneralParametersTest : public DbTest {
 protected:
  void TearDown() override {
    while (Access.VSY.isOpen()) Access.VSY.close();
    DbTest::TearDown();
  }
  void setRow(const std::string& basic) {
    Access.VSY.open();
    if (Access.VSY.sql("SELECT * FROM VSY") == Level::Benign && Access.VSY.next() == Level::Benign) {
      VSY.CPTO_BASICO = basic;
      Access.VSY.update();
    } else {
      VSY.clear();
      VSY.CPTO_BASICO = basic;
      VSY.FACT_PREST = 1.5;
      Access.VSY.insert();
    }
    Access.VSY.close();
    VSY.clear();
  }
  // What a new procedure thread finds in its VSY buffer when its procedure starts.
  std::string seenByANewThread() {
    std::string seen = "(not run)";
    loadGeneralParametersOnEveryThread();
    startProcedure([&] { seen = VSY.CPTO_BASICO.clip() + "/" + VSY.FACT_PREST.str(); }, 0);
    EXPECT_TRUE(waitForProcedures(std::chrono::seconds(10)));
    return seen;
  }
};

TEST_P(GeneralParametersTest, TheRowIsInTheCallingThreadsBufferAndClearedWhenMissing) {
  VSY.CPTO_BASICO = "ZZZZ";
  loadGeneralParameters();
  EXPECT_EQ(VSY.CPTO_BASICO.clip(), "") << "no row: the buffer is cleared";
  setRow("0001");
  loadGeneralParameters();
  EXPECT_EQ(VSY.CPTO_BASICO.clip(), "0001");
  EXPECT_FALSE(Access.VSY.isOpen());
}

TEST_P(GeneralParametersTest, EveryProcedureThreadStartsWithTheRowAsItIsThen) {
  EXPECT_EQ(seenByANewThread(), "/0");
  setRow("0001");
  EXPECT_EQ(seenByANewThread(), "0001/1.5");
  setRow("0002");
  EXPECT_EQ(seenByANewThread(), "0002/1.5");
}

QT1CV_INSTANTIATE_DB_SUITE(GeneralParametersTest);

}  // namespace
}  // namespace qt1cv
