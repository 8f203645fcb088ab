// Each test of a test program starts from the process-wide state a program starts with, whatever
// the tests before it left, so that a whole program run in one process passes as each test run
// alone does. The environment a test or its suite changed is given back when it ends; before every
// test the resets of the layers a program links run, and the user's folders are emptied.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace qt1cv {

// A step that puts one piece of process-wide state back as a program starts with it; run before
// every test, in the order added. A test program's own sources add them at start-up.
void addTestReset(std::function<void()> reset);

// The listener that runs the resets and gives the environment back (test_main installs it).
std::unique_ptr<::testing::TestEventListener> processStateListener();

// The test program's private folder, which holds the user's data and configuration folders as
// the program finds them ($XDG_DATA_HOME, $XDG_CONFIG_HOME), so that no test reads or writes the
// user's own, nor another test program's; both start empty in every test. Made by the first call,
// and removed by removePrivateFolder; a program a test program starts (a death test's child)
// uses its parent's.
const std::filesystem::path& privateFolder();
void removePrivateFolder();

}  // namespace qt1cv
