// When a display first hears of a window: only once its Init has applied the rights and rules,
// so nothing they take away ever paints.
#include <gtest/gtest.h>

#include <mutex>

#include "runtime/ui/globals.h"
#include "runtime/ui/ui_fixture.h"

namespace qt1cv::uitest {
namespace {

// The test display, keeping each window as it was when the display was told it opened.
class FirstSightDisplay : public TestDisplay {
 public:
  void windowOpened(const WindowRef& window) override {
    {
      std::lock_guard lock(m_);
      firstSight_.push_back(window->snapshot());
    }
    TestDisplay::windowOpened(window);
  }
  WindowState firstSightOf(const std::string& caption) const {
    std::lock_guard lock(m_);
    for (const auto& s : firstSight_)
      if (s.caption == caption) return s;
    throw std::runtime_error("never shown: " + caption);
  }

 private:
  mutable std::mutex m_;
  std::vector<WindowState> firstSight_;
};

class WindowOpeningTest : public UiTest {};

TEST_P(WindowOpeningTest, AWindowFirstShowsWithItsRightsAndControlRulesApplied) {
  fw.grant("Qt1cv:BrwAGR", {true, false, false, false});  // may only add
  fw.rule("Qt1cv:BrwAGR", "?Button7", "1");                 // a rule hides the hub button
  FirstSightDisplay ui;
  auto run = ui.start(BrwAGR);
  ui.waitWindow("Convenios de Facturacion").press("?Close");
  run.join();
  WindowState first = ui.firstSightOf("Convenios de Facturacion");
  EXPECT_FALSE(first.find("?Insert:3")->hidden);
  EXPECT_TRUE(first.find("?Change:3")->hidden);
  EXPECT_TRUE(first.find("?Delete:3")->hidden);
  EXPECT_TRUE(first.find("?Button7")->hidden);
  EXPECT_TRUE(first.find("?Select:2")->hidden);
}

QT1CV_INSTANTIATE_DB_SUITE(WindowOpeningTest);

}  // namespace
}  // namespace qt1cv::uitest
