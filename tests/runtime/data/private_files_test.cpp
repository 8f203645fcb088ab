// The user's local files: the embedded database with its WAL files and the text files are
// readable by the user only, and a symbolic link planted at their path is never followed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/data/driver.h"
#include "runtime/data/text_file.h"
#include "support/temp_folder.h"

namespace qt1cv {
namespace {

namespace fs = std::filesystem;

class PrivateFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempFolder("qt1cv-private");
    previousMask = ::umask(022);  // as on most desktops: without care, new files are 0644
  }
  void TearDown() override {
    ::umask(previousMask);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static unsigned mode(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
  }
  static std::string contents(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A file of someone else's that a symlink at the log's path points to.
  fs::path plantLinkToVictim(const fs::path& victim) {
    std::ofstream(victim) << "keep me\n";
    fs::path log = dir / "RRU.TXT";
    fs::create_symlink(victim, log);
    return log;
  }
  fs::path dir;
  mode_t previousMask = 0;
};

TEST_F(PrivateFilesTest, ANewDatabaseAndItsWalFilesAreTheUsersOnly) {
  fs::path db = dir / "qt1cv.db";
  // The connection must stay open during the loop: SQLite deletes the -wal and -shm files when the
  // last connection closes.
  auto c = openSqlite(db.string());
  c->execute("CREATE TABLE T (A INTEGER)");
  c->execute("INSERT INTO T VALUES (1)");
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path p = db.string() + suffix;
    ASSERT_TRUE(fs::exists(p)) << p;
    EXPECT_EQ(mode(p), 0600u) << p;
  }
}

TEST_F(PrivateFilesTest, ASymbolicLinkAtTheDatabasePathIsRefusedAndNothingIsMadeAtItsTarget) {
  fs::path target = dir / "elsewhere.db";
  fs::path link = dir / "qt1cv.db";
  fs::create_symlink(target, link);
  // The target does not exist yet, so an open that followed the link would create it there.
  EXPECT_THROW(openSqlite(link.string()), DbError) << "dangling";
  EXPECT_FALSE(fs::exists(target));

  openSqlite(target.string())->execute("CREATE TABLE T (A INTEGER)");
  EXPECT_THROW(openSqlite(link.string()), DbError) << "to a database";
}

TEST_F(PrivateFilesTest, ATextFileIsRecreatedInPlaceOfALinkAndItsTargetIsLeftAlone) {
  fs::path victim = dir / "victim.txt";
  fs::path log = plantLinkToVictim(victim);
  TextFile file(log.string(), 10);
  ASSERT_TRUE(file.create());
  ASSERT_TRUE(file.open());
  ASSERT_TRUE(file.add("linea"));
  file.close();
  EXPECT_FALSE(fs::is_symlink(log));
  EXPECT_EQ(mode(log), 0600u);
  // Five letters and five blanks make up the width of 10, then comes the newline.
  EXPECT_EQ(contents(log), "linea     \n");
  EXPECT_EQ(contents(victim), "keep me\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary file left";
}

TEST_F(PrivateFilesTest, ATextFileIsNotOpenedThroughALink) {
  fs::path victim = dir / "victim.txt";
  fs::path log = plantLinkToVictim(victim);
  TextFile file(log.string(), 10);
  EXPECT_FALSE(file.open());
  EXPECT_FALSE(file.add("linea"));
  EXPECT_EQ(contents(victim), "keep me\n");
}

}  // namespace
}  // namespace qt1cv
