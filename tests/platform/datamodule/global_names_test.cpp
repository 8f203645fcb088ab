// The globals by name, as the host sets and shows them: a number is shown as it is held, so that
// what --show-global prints reads back through --global as the same value.
#include <gtest/gtest.h>

#include "platform/datamodule/global_names.h"
#include "platform/datamodule/globals.h"

namespace qt1cv {
namespace {

struct Shown {
  std::string given, shown;
};

class RealGlobalShown : public ::testing::TestWithParam<Shown> {
 protected:
  void TearDown() override { GLO.HORAS = 0.0; }
};

TEST_P(RealGlobalShown, AsItIsHeldAndReadsBackTheSame) {
  ASSERT_EQ(setGlobal("GLO:HORAS", GetParam().given), "");
  double held = GLO.HORAS.get();
  std::string shown = globalText("GLO:HORAS").value();
  EXPECT_EQ(shown, GetParam().shown);
  ASSERT_EQ(setGlobal("GLO:HORAS", shown), "");
  EXPECT_EQ(GLO.HORAS.get(), held);
}

INSTANTIATE_TEST_SUITE_P(Globals, RealGlobalShown,
                         ::testing::Values(Shown{"12.5", "12.5"}, Shown{"-3", "-3"}, Shown{"0", "0"},
                                           Shown{"12.3456789", "12.3456789"}, Shown{"0.0000001", "0.0000001"},
                                           Shown{"123456789012.25", "123456789012.25"}));

}  // namespace
}  // namespace qt1cv
