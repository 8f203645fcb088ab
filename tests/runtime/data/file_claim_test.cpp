// A file one process of the user uses at a time: a claim beside a held one takes the next
// numbered name, and a name given up is free again.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/data/file_claim.h"
#include "support/temp_folder.h"

namespace qt1cv {
namespace {

namespace fs = std::filesystem;

// Checks that a file name belongs to one claim at a time, within a process and across a fork, and
// is free again once released or once its process has ended. Expected names come from numbered(),
// which starts at 2 because the plain name counts as the first.
class FileClaimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempFolder("qt1cv-claim");
    log = (dir / "RRU.TXT").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string numbered(int n) const { return (dir / ("RRU-" + std::to_string(n) + ".TXT")).string(); }
  fs::path dir;
  std::string log;
};

TEST_F(FileClaimTest, ClaimsBesideAHeldOneTakeTheNextNamesAndAReleasedNameIsFreeAgain) {
  auto first = FileClaim::take(log);
  auto second = FileClaim::take(log);
  auto third = FileClaim::take(log);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->name(), log);
  EXPECT_EQ(second->name(), numbered(2));
  EXPECT_EQ(third->name(), numbered(3));
  first.reset();
  auto again = FileClaim::take(log);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->name(), log) << "the usual name, given up, is the first free one";
  // At this point RRU.TXT, RRU-2 and RRU-3 are held, so the next claim gets 4; had the move
  // released the name, it would get 2.
  FileClaim moved = std::move(*second);
  auto fourth = FileClaim::take(log);
  ASSERT_TRUE(fourth);
  EXPECT_EQ(fourth->name(), numbered(4)) << "a moved claim still holds its name";
}

TEST_F(FileClaimTest, AnotherProcessHoldsItsNameUntilItEnds) {
  // The child writes to "ready" once it has tried its claim, then keeps it while blocked on "done"
  // until the parent writes there.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so neither the claim's destructor nor the fixture's TearDown
  // runs in it.
  if (child == 0) {
    auto held = FileClaim::take(log);
    char c = held && held->name() == log ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  {
    auto beside = FileClaim::take(log);
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->name(), numbered(2));
  }
  ASSERT_EQ(::write(done[1], "x", 1), 1);
  int status = 0;
  // Waiting comes before the last claim, since until the child has ended it may still hold the
  // name.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  auto after = FileClaim::take(log);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->name(), log) << "the system gave the name up with the process";
}

TEST_F(FileClaimTest, AFolderThatCannotBeWrittenGivesNoClaim) {
  EXPECT_FALSE(FileClaim::take((dir / "missing" / "RRU.TXT").string(), 3));
  EXPECT_EQ(FileClaim::numberedName("/d/RRU.TXT", 1), "/d/RRU.TXT");
  EXPECT_EQ(FileClaim::numberedName("/d/RRU.TXT", 12), "/d/RRU-12.TXT");
}

}  // namespace
}  // namespace qt1cv
