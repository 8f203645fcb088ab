// The complementary-data hub under the control rules of the clerk's group.
#include <gtest/gtest.h>

#include "module/agreements/agreements.h"
#include "platform/datamodule/files.h"
#include "platform/framework/krf.h"
#include "support/module/module_fixture.h"

namespace qt1cv {
namespace {

// Sets control rules for a group, opens the hub as a clerk of that group and checks which buttons
// are hidden or disabled.
class WinCnvTest : public ModuleTest {};

TEST_P(WinCnvTest, ControlRulesHideOrDisableTheHubsButtonsForAGroup) {
  // A blank as the last argument hides the button; the "d" on the next rule disables it.
  ASSERT_TRUE(krf::setControlRule("Qt1cv:WinCNV", "?Button3", "CAJA", "1", " ").ok);
  ASSERT_TRUE(krf::setControlRule("Qt1cv:WinCNV", "?Button5", "CAJA", "1", "d").ok);
  actAs("clerk", "CAJA", {{"Qt1cv:WinCNV", {}}});
  auto run = runRequest(0, [] {
    CNV.clear();
    CNV.CONVENIO = "C001";
  }, WinCNV);
  auto hub = ui.waitWindow("Datos Complementarios del Convenio");
  EXPECT_TRUE(hub.hidden("?Button3"));
  // The two effects stay apart: hidden is not disabled, and disabled is not hidden.
  EXPECT_FALSE(hub.disabled("?Button3"));
  EXPECT_TRUE(hub.disabled("?Button5"));
  EXPECT_FALSE(hub.hidden("?Button5"));
  // Buttons without a rule must remain untouched.
  EXPECT_FALSE(hub.hidden("?Button1"));
  EXPECT_FALSE(hub.disabled("?Button2"));
  hub.press("?Close");
  run.join();
}

QT1CV_INSTANTIATE_DB_SUITE(WinCnvTest);

}  // namespace
}  // namespace qt1cv
