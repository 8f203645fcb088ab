#include <gtest/gtest.h>

#include "support/process_state.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(qt1cv::processStateListener().release());
  return RUN_ALL_TESTS();
}
