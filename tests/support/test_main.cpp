/*
 * Runs the linked tests inside a private folder, with the process state listener installed.
 */
#include <gtest/gtest.h>

#include "support/process_state.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Made before the listener's first environment copy, so restoring keeps the XDG variables.
  qt1cv::privateFolder();
  ::testing::UnitTest::GetInstance()->listeners().Append(qt1cv::processStateListener().release());
  int result = RUN_ALL_TESTS();
  qt1cv::removePrivateFolder();
  return result;
}
