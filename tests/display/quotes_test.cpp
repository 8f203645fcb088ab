// The quote management window on the desktop display, as a clerk sees it on the demo data:
// before a generation only "Generacion" is offered; after it, the print, the approval and the
// deletion of the budget.
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "module/quotes/quotes.h"
#include "platform/datamodule/demo_data.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "qt_fixture.h"
#include "runtime/data/database.h"
#include "runtime/ui/globals.h"

namespace qt1cv::testing {
namespace {

class QuoteManagementTest : public DemoDisplayTest {
 protected:
  void SetUp() override {
    DemoDisplayTest::SetUp();
    const char* before = std::getenv("QT1CV_DATA_DIR");
    dataDirBefore_ = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("QT1CV_DATA_DIR", folder_.c_str(), 1);
  }
  // The tests after this one find the data folder as they would without it (this one's is gone).
  void TearDown() override {
    if (dataDirBefore_) ::setenv("QT1CV_DATA_DIR", dataDirBefore_->c_str(), 1);
    else ::unsetenv("QT1CV_DATA_DIR");
    DemoDisplayTest::TearDown();
  }
  static bool shown(QWidget* window, const char* button) {
    auto* b = window->findChild<QPushButton*>(button);
    return b && b->isVisible();
  }
  std::optional<std::string> dataDirBefore_;
};

TEST_F(QuoteManagementTest, AGenerationTurnsTheOfferedButtonsIntoPrintApprovalAndDeletion) {
  start([] {
    Access.CNV.open();
    CNV.clear();
    CNV.CONVENIO = "C001";
    Access.CNV.tryFetch(CNV.CNVLLAVE);
    GlobalRequest = 0;
    WingestionCNV();
    Access.CNV.close();
  });
  qtui::WindowView* w = waitWindow("Gestion para el  Convenio");
  ASSERT_NE(w, nullptr);
  auto* tabs = child<QTabWidget>(w, "?CurrentTab");
  ASSERT_NE(tabs, nullptr);
  tabs->tabBar()->setCurrentIndex(1);
  ASSERT_TRUE(waitUntil([&] { return shown(w, "?Button1:2"); }));
  EXPECT_FALSE(shown(w, "?Button1:3"));
  screenshot(w, "quote_management_before_generation");
  QTest::mouseClick(child<QPushButton>(w, "?Button1:2"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return shown(w, "?Button1:3") && shown(w, "?Button1:4") && shown(w, "?Button10"); }));
  EXPECT_FALSE(shown(w, "?Button1:2"));
  screenshot(w, "quote_management_after_generation");
  QTest::mouseClick(child<QPushButton>(w, "?Close"), Qt::LeftButton);
  EXPECT_TRUE(waitFinished());
}

}  // namespace
}  // namespace qt1cv::testing
