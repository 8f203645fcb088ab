// Opening a document: each way the desktop's opener can fail has its own result (and so its own
// text in the shell-open routine). The opener is a stand-in xdg-open on the path.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/shell/shell.h"
#include "support/temp_folder.h"

namespace qt1cv {
namespace {

namespace fs = std::filesystem;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempFolder("qt1cv-shell");
    document = dir / "log.txt";
    std::ofstream(document) << "x\n";
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    ::setenv("PATH", dir.c_str(), 1);  // the stand-in opener only, never the desktop's own
  }
  void TearDown() override {
    ::setenv("PATH", oldPath.c_str(), 1);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // An xdg-open that ends with `status`.
  void opener(int status) {
    fs::path script = dir / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nexit " << status << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  fs::path dir, document;
  std::string oldPath;
};

TEST_F(ShellTest, EachFailureOfTheOpenerHasItsOwnResult) {
  struct Case {
    int exitStatus;
    int result;
  } cases[] = {{0, kShellOpened}, {2, 2}, {3, 31}, {4, 0}, {1, 0}};
  for (const auto& c : cases) {
    opener(c.exitStatus);
    EXPECT_EQ(shellOpenDocument(document.string()), c.result) << "xdg-open ended with " << c.exitStatus;
  }
}

TEST_F(ShellTest, AMissingFileFolderOrOpenerAndAFileThatCannotBeRead) {
  opener(0);
  EXPECT_EQ(shellOpenDocument((dir / "nada.txt").string()), 2);
  EXPECT_EQ(shellOpenDocument((dir / "no" / "nada.txt").string()), 3);
  fs::permissions(document, fs::perms::none);
  if (::access(document.c_str(), R_OK) != 0) {  // not as root
    EXPECT_EQ(shellOpenDocument(document.string()), 5);
  }
  fs::permissions(document, fs::perms::owner_read);
  fs::path notRunnable = dir / "xdg-open";
  fs::permissions(notRunnable, fs::perms::owner_read);
  EXPECT_EQ(shellOpenDocument(document.string()), 11);
  fs::remove(notRunnable);
  EXPECT_EQ(shellOpenDocument(document.string()), 31);
}

}  // namespace
}  // namespace qt1cv
