// Each test of a test program starts from the process-wide state a program starts with, whatever
// the tests before it left, so that a whole program run in one process passes as each test run
// alone does. The environment a test or its suite changed is given back when it ends, and the
// resets of the layers a program links run before every test.
#pragma once
#include <functional>

#include <gtest/gtest.h>

namespace qt1cv {

// A step that puts one piece of process-wide state back as a program starts with it; run before
// every test, in the order added. A test program's own sources add them at start-up.
void addTestReset(std::function<void()> reset);

// The listener that runs the resets and gives the environment back (test_main installs it).
std::unique_ptr<::testing::TestEventListener> processStateListener();

}  // namespace qt1cv
