// One engine run at a time, but never one that waits on a dialog: while the first window's
// quote report is in preview, or its deletion question is open, a generation started from
// another window runs to its end, and the first run then goes on with its own agreement.
#include <gtest/gtest.h>

#include <future>
#include <utility>

#include "module/quotes/quote_fixture.h"
#include "module/reports/report_output.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/message_box.h"

namespace qt1cv {
namespace {

class EngineLockTest : public QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    setVariable("Rpt:Logo", "");  // the report's one data pass
    for (const char* agreement : {"C001", "C002"}) {
      addAgreement(agreement);
      addAgreementMonths(agreement, 1, 3);
      addItem({.owner = agreement, .iva = 19});
    }
    agreementRun(2, "C001");
    ASSERT_EQ(lineCount("C001"), 6);
  }
};

// The preview of every report stays open until the test closes it.
class HeldPreview {
 public:
  HeldPreview() {
    ReportServices s = reportServices();
    s.chooseDevice = [] { KRF.DESTINO = "Pantalla"; };
    s.preview = [this](const ReportPages&, const std::vector<PreviewCommand>&, bool) {
      opened_.set_value();
      closed_.wait();
      return PreviewOutcome::Closed;
    };
    previous_ = setReportServices(s);
  }
  ~HeldPreview() {
    close();
    setReportServices(previous_);
  }
  bool waitOpen() { return openedFuture_.wait_for(std::chrono::seconds(10)) == std::future_status::ready; }
  void close() {
    if (std::exchange(closedOnce_, true)) return;
    closing_.set_value();
  }

 private:
  std::promise<void> opened_;
  std::future<void> openedFuture_ = opened_.get_future();
  std::promise<void> closing_;
  std::shared_future<void> closed_ = closing_.get_future().share();
  bool closedOnce_ = false;
  ReportServices previous_;
};

// Closes the preview when it goes out of scope: before the runs declared ahead of it are wound up.
struct ClosedAtTheEnd {
  HeldPreview& preview;
  ~ClosedAtTheEnd() { preview.close(); }
};

TEST_P(EngineLockTest, AGenerationCompletesWhileAnotherWindowsQuoteIsInPreview) {
  HeldPreview preview;
  auto printing = runAgreement(3, "C001");
  ClosedAtTheEnd closer{preview};
  ASSERT_TRUE(preview.waitOpen());
  auto generating = runAgreement(2, "C002");
  generating.join();
  EXPECT_EQ(lineCount("C002"), 6);
  EXPECT_FALSE(printing.finished()) << "the preview is still open";
  preview.close();
  printing.join();
}

TEST_P(EngineLockTest, AGenerationCompletesWhileTheDeletionQuestionIsOpenAndTheAnswerDeletesTheBudgetAskedAbout) {
  auto deleting = runAgreement(5, "C001");
  auto question = ui.waitMessage();
  ASSERT_EQ(question.text(), "Existe Presupuesto Generado - Borrar y Continuar ?");
  auto generating = runAgreement(2, "C002");
  generating.join();
  EXPECT_EQ(lineCount("C002"), 6);
  EXPECT_EQ(GLO.CONVENIO.get(), "C002") << "the other run's agreement";
  question.answer(MessageButton::Ok);
  deleting.join();
  EXPECT_EQ(lineCount("C001"), 0);
  EXPECT_EQ(lineCount("C002"), 6);
}

QT1CV_INSTANTIATE_DB_SUITE(EngineLockTest);

}  // namespace
}  // namespace qt1cv
