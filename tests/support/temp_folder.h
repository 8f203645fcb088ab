// Private folders for tests, made under $TMPDIR (/tmp without it) as `<prefix>-XXXXXX`, so that
// test programs running beside each other never share one.
#pragma once
#include <filesystem>
#include <string>

namespace qt1cv {

// A new empty folder; throws std::runtime_error when none can be made.
std::filesystem::path makeTempFolder(const std::string& prefix);

// The data folder (QT1CV_DATA_DIR) of a test suite's runs: a private folder made by start, called
// from the suite's SetUpTestSuite, and removed with what it holds by end, from its
// TearDownTestSuite.
struct SuiteDataFolder {
  static void start(const std::string& prefix);
  static void end();
};

}  // namespace qt1cv
