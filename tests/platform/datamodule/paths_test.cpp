// The user's data folder: every level the program makes is the user's only.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/datamodule/paths.h"

namespace qt1cv {
namespace {

// Points QT1CV_DATA_DIR at a two-level path inside a fresh temporary directory, lets
// userDataFolder() create it, and checks the mode of both new levels.
TEST(PathsTest, TheDataFolderIsMadeReadableByTheUserOnlyAtEveryLevel) {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/qt1cv-paths-XXXXXX";
  ASSERT_NE(::mkdtemp(base.data()), nullptr);
  // Under umask 022 a folder requested with 0777 would come out as 0755, so finding 0700 below
  // cannot be the mask's doing.
  mode_t previous = ::umask(022);
  std::filesystem::path folder = std::filesystem::path(base) / "a" / "b";
  ::setenv("QT1CV_DATA_DIR", folder.c_str(), 1);
  EXPECT_EQ(userDataFolder(), folder.string());
  ::umask(previous);
  for (const auto& level : {folder.parent_path(), folder}) {
    struct stat st {};
    ASSERT_EQ(::stat(level.c_str(), &st), 0) << level;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << level;
  }
  ::unsetenv("QT1CV_DATA_DIR");
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
}

}  // namespace
}  // namespace qt1cv
