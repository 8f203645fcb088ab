// The reports' private folders: one per process, named with its id, gone when the program ends
// unless one of its files was handed to the shell-open routine; the folders of the user's ended
// runs go after a day, anything else stays.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/report/private_files.h"
#include "support/temp_folder.h"

namespace qt1cv {
namespace {

namespace fs = std::filesystem;
using std::chrono::hours;

// A process id that no process can have (above the kernel's largest).
const std::string kEnded = "999999999";

// "qt1cv-<process id>-<six characters>": the name a program gives its folder.
bool isProgramFolderName(const std::string& name) {
  const std::string start = "qt1cv-";
  if (name.size() < start.size() + 8 || name.rfind(start, 0) != 0 || name[name.size() - 7] != '-') return false;
  std::string process = name.substr(start.size(), name.size() - start.size() - 7);
  return std::all_of(process.begin(), process.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class ReportFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempFolder("qt1cv-folders");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // A folder with a file in it, last changed `age` ago.
  fs::path folder(const std::string& name, hours age) {
    fs::path p = dir / name;
    fs::create_directory(p);
    std::ofstream(p / "R1-1.pdf") << "x";
    fs::last_write_time(p, fs::file_time_type::clock::now() - age);
    return p;
  }
  // Runs the child program with the test's folder as TMPDIR; the folder it printed.
  fs::path runChild(const std::string& argument) {
    std::string command = "TMPDIR='" + dir.string() + "' '" QT1CV_REPORT_FOLDER_CHILD "' " + argument;
    FILE* p = ::popen(command.c_str(), "r");
    EXPECT_NE(p, nullptr);
    std::string out;
    char buffer[512];
    for (std::size_t n; p && (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    EXPECT_EQ(p ? ::pclose(p) : -1, 0) << command;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  fs::path dir;
};

TEST_F(ReportFoldersTest, AProgramsFolderIsNamedWithItsProcessAndGoesWhenItEndsUnlessAFileWasOpened) {
  fs::path abandoned = folder("qt1cv-" + kEnded + "-abcdef", hours(48));
  fs::path ended = runChild("");
  EXPECT_EQ(ended.parent_path(), dir);
  EXPECT_TRUE(isProgramFolderName(ended.filename().string())) << ended;
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_FALSE(fs::exists(abandoned)) << "the start removes an ended run's old folder";

  fs::path opened = runChild("open");
  ASSERT_TRUE(fs::exists(opened / "R1-1.pdf"));
  struct stat st {};
  ASSERT_EQ(::stat(opened.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ReportFoldersTest, OnlyTheUsersOldFoldersOfEndedProcessesAreRemoved) {
  struct Case {
    std::string name;
    hours age;
    bool removed;
  };
  const std::vector<Case> cases{
      {"qt1cv-" + kEnded + "-old001", hours(48), true},
      {"qt1cv-" + kEnded + "-new001", hours(2), false},  // less than a day: its run may be starting
      {"qt1cv-" + std::to_string(::getpid()) + "-mine01", hours(48), false},  // a process that runs
      {"qt1cv-1-init01", hours(48), false},
      {"qt1cv-abcdef", hours(48), false},  // not a name the program makes
      {"qt1cv-private-" + kEnded, hours(48), false},
      {"otro-" + kEnded + "-abcdef", hours(48), false},
  };
  for (const Case& c : cases) folder(c.name, c.age);
  fs::path link = dir / ("qt1cv-" + kEnded + "-link01");
  fs::path target = folder("destino", hours(48));
  fs::create_directory_symlink(target, link);
  fs::path others = folder("qt1cv-" + kEnded + "-other1", hours(48));
  bool root = ::getuid() == 0;
  if (root) {
    ASSERT_EQ(::lchown(others.c_str(), 65534, 65534), 0);  // another user's
  }

  removeAbandonedReportFolders(dir, hours(24));
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(target / "R1-1.pdf"));
  EXPECT_EQ(fs::exists(others), root);
}

}  // namespace
}  // namespace qt1cv
