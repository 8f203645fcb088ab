/*
 * Makes uniquely named folders with mkdtemp and remembers one per process as the suite's data
 * folder, which start publishes in QT1CV_DATA_DIR.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace qt1cv {

namespace {

std::filesystem::path& suiteFolder() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

std::filesystem::path makeTempFolder(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder: " + std::string(std::strerror(errno)));
  return pattern;
}

void SuiteDataFolder::start(const std::string& prefix) {
  suiteFolder() = makeTempFolder(prefix);
  ::setenv("QT1CV_DATA_DIR", suiteFolder().c_str(), 1);
}

// The error code keeps a failed removal from throwing out of the suite's teardown. QT1CV_DATA_DIR
// stays set here.
void SuiteDataFolder::end() {
  std::error_code ec;
  std::filesystem::remove_all(suiteFolder(), ec);
}

}  // namespace qt1cv
