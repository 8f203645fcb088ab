/*
 * Works out the user's folders from environment variables, with the home folder as fallback, and
 * creates them on the way. The two file-name functions go through userDataFolder, so asking for a
 * name also makes its folder. A variable set to an empty text counts as unset.
 */
#include "platform/datamodule/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace qt1cv {

namespace {

std::string home() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = ::getpwuid(::geteuid())) return pw->pw_dir;
  return "/tmp";
}

// Every missing level is made readable by the user only from the start; folders that exist stay
// as they are.
std::string ensured(const std::filesystem::path& folder) {
  std::filesystem::path made;
  for (const auto& part : folder) {
    made /= part;
    // The result is not looked at, because a level that exists makes mkdir fail with EEXIST. For
    // "/a/b" the root is skipped, then "/a" and "/a/b" are tried in turn.
    if (!made.empty() && made != made.root_path()) ::mkdir(made.c_str(), 0700);
  }
  return folder.string();
}

std::string fromEnvironment(const char* variable, const std::string& fallback) {
  const char* v = std::getenv(variable);
  return v && *v ? std::string(v) : fallback;
}

}  // namespace

std::string userDataFolder() {
  // This variable names the folder itself, so no "qt1cv" is appended, unlike below.
  if (const char* d = std::getenv("QT1CV_DATA_DIR"); d && *d) return ensured(d);
  return ensured(std::filesystem::path(fromEnvironment("XDG_DATA_HOME", home() + "/.local/share")) / "qt1cv");
}

std::string userConfigFolder() {
  if (const char* d = std::getenv("QT1CV_CONFIG_DIR"); d && *d) return ensured(d);
  return ensured(std::filesystem::path(fromEnvironment("XDG_CONFIG_HOME", home() + "/.config")) / "qt1cv");
}

std::string defaultDatabaseFile() { return (std::filesystem::path(userDataFolder()) / "qt1cv.db").string(); }

std::string runLogFileName() { return (std::filesystem::path(userDataFolder()) / "RRU.TXT").string(); }

}  // namespace qt1cv
