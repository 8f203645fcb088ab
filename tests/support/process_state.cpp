/*
 * Copies the environment at the start of each suite and test and puts it back at the matching end;
 * before a test body runs, it also runs the registered resets and empties the user folders.
 * GoogleTest's events drive this through the listener, while the private folder is made once per
 * process. Only the process that made the folder empties or removes it.
 */
#include "support/process_state.h"

#include <stdlib.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace qt1cv {

namespace {

using Environment = std::map<std::string, std::string>;

// Built on first use, so sources that add resets during static initialization find the vector
// ready whatever their order.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> all;
  return all;
}

Environment currentEnvironment() {
  Environment out;
  for (char** e = environ; e && *e; ++e) {
    std::string entry(*e);
    std::size_t eq = entry.find('=');
    // Splits at the first '=', so `A=b=c` gives the name A and the value `b=c`.
    if (eq != std::string::npos) out[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  return out;
}

// Loops over a copy, since unsetenv changes `environ` itself. Added variables are dropped, then
// changed or removed ones are set again.
void restoreEnvironment(const Environment& saved) {
  for (const auto& [name, value] : currentEnvironment())
    if (!saved.count(name)) ::unsetenv(name.c_str());
  for (const auto& [name, value] : saved) {
    const char* now = std::getenv(name.c_str());
    if (!now || value != now) ::setenv(name.c_str(), value.c_str(), 1);
  }
}

// ----- the private folder -----

constexpr const char* kFolderVariable = "QT1CV_TEST_FOLDER";

struct Folder {
  std::filesystem::path path;
  bool owned = false;  // false in a program started by the test program that made it
};

Folder makeFolder() {
  Folder f;
  if (const char* inherited = std::getenv(kFolderVariable); inherited && *inherited) {
    f.path = inherited;
  } else {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qt1cv-tests-XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the test program's private folder");
    f.path = pattern;
    f.owned = true;
    ::setenv(kFolderVariable, pattern.c_str(), 1);
  }
  ::setenv("XDG_DATA_HOME", (f.path / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (f.path / "config").c_str(), 1);
  return f;
}

Folder& folder() {
  static Folder f = makeFolder();
  return f;
}

void emptyUserFolders() {
  if (!folder().owned) return;
  std::error_code ec;
  for (const char* sub : {"data", "config"}) std::filesystem::remove_all(folder().path / sub, ec);
}

class ProcessStateListener : public ::testing::EmptyTestEventListener {
  void OnTestSuiteStart(const ::testing::TestSuite&) override { suiteEnvironment_ = currentEnvironment(); }
  // The copy comes before the resets, so what they change in the environment is undone too.
  // Variables set in SetUpTestSuite are already in it and last until the suite ends.
  void OnTestStart(const ::testing::TestInfo&) override {
    testEnvironment_ = currentEnvironment();
    for (const auto& reset : resets()) reset();
    emptyUserFolders();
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

const std::filesystem::path& privateFolder() { return folder().path; }

void removePrivateFolder() {
  if (!folder().owned) return;
  std::error_code ec;
  std::filesystem::remove_all(folder().path, ec);
}

}  // namespace qt1cv
