#include "support/process_state.h"

#include <stdlib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace qt1cv {

namespace {

using Environment = std::map<std::string, std::string>;

std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> all;
  return all;
}

Environment currentEnvironment() {
  Environment out;
  for (char** e = environ; e && *e; ++e) {
    std::string entry(*e);
    std::size_t eq = entry.find('=');
    if (eq != std::string::npos) out[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  return out;
}

void restoreEnvironment(const Environment& saved) {
  for (const auto& [name, value] : currentEnvironment())
    if (!saved.count(name)) ::unsetenv(name.c_str());
  for (const auto& [name, value] : saved) {
    const char* now = std::getenv(name.c_str());
    if (!now || value != now) ::setenv(name.c_str(), value.c_str(), 1);
  }
}

class ProcessStateListener : public ::testing::EmptyTestEventListener {
  void OnTestSuiteStart(const ::testing::TestSuite&) override { suiteEnvironment_ = currentEnvironment(); }
  void OnTestStart(const ::testing::TestInfo&) override {
    testEnvironment_ = currentEnvironment();
    for (const auto& reset : resets()) reset();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { restoreEnvironment(testEnvironment_); }
  void OnTestSuiteEnd(const ::testing::TestSuite&) override { restoreEnvironment(suiteEnvironment_); }

  Environment suiteEnvironment_;
  Environment testEnvironment_;
};

}  // namespace

void addTestReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

std::unique_ptr<::testing::TestEventListener> processStateListener() {
  return std::make_unique<ProcessStateListener>();
}

}  // namespace qt1cv
