// The run log: restarted by every run, shown only when a run added lines after its header.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "module/frame/run_log.h"
#include "platform/datamodule/paths.h"
#include "platform/shell/shell.h"
#include "runtime/ui/test_display.h"
#include "support/temp_folder.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;

// Writes run logs into a private data folder, then checks the file on disk and the calls made to
// the document opener. SetUp installs an opener that records each path in opened and returns
// openerResult, so no program is launched and a test can choose a failing code. lines() reads the
// file again under the name runLogName() gives at that moment. The folder is shared by the whole
// suite, so a log may find the file an earlier test left.
class RunLogTest : public ::testing::Test {
 protected:
  // The log lives in a private folder of the test process, removed when the suite ends.
  static void SetUpTestSuite() { SuiteDataFolder::start("qt1cv-runlog"); }
  static void TearDownTestSuite() { SuiteDataFolder::end(); }
  void SetUp() override {
    opened.clear();
    setDocumentOpener([this](const std::string& path) {
      opened.push_back(path);
      return openerResult;
    });
  }
  // The installed lambda holds this, so it is replaced before the fixture is destroyed; a later
  // opening would otherwise write into a dead vector.
  void TearDown() override { setDocumentOpener({}); }

  // The padding of each line is kept, so callers either check the width or clip. A missing file
  // gives an empty vector, not an error.
  static std::vector<std::string> lines() {
    std::ifstream in(runLogName());
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  std::vector<std::string> opened;
  int openerResult = kShellOpened;
};

TEST_F(RunLogTest, ARunWithoutDetailLinesLeavesAnEmptyLogAndOpensNothing) {
  LogProceso log(" Para Qt1cv:WndDupCNV Version 200802 " + todayForLog(), "        El Usuario X De la Empresa Y");
  log.finish();
  EXPECT_TRUE(opened.empty());
  // The two header lines alone do not count: without add() the file ends at zero bytes.
  EXPECT_EQ(runLogSize(), 0);
}

TEST_F(RunLogTest, ARunWithOneDetailLineOpensALogOfThreeLines) {
  LogProceso log("cabecera 1", "cabecera 2");
  log.add("detalle");
  log.finish();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], runLogName());
  auto l = lines();
  ASSERT_EQ(l.size(), 3u);
  // Lines are padded to 1500 characters, which is why the seven letters of "detalle" are clipped
  // before they are compared.
  EXPECT_EQ(l[0].size(), 1500u);
  EXPECT_EQ(clip(l[2]), "detalle");
}

TEST_F(RunLogTest, TheSecondRunWipesTheFirstAndLongLinesAreCut) {
  {
    LogProceso first("primera", "corrida");
    first.add("de la primera");
    first.finish();
  }
  LogProceso second("segunda", "corrida");
  second.add(std::string(1600, 'x'));
  second.finish();
  auto l = lines();
  // Two header lines and one detail of the second run; appending to the first would give six.
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(clip(l[0]), "segunda");
  // Of the 1600 characters the last 100 are dropped, not carried to a fourth line.
  EXPECT_EQ(l[2], std::string(1500, 'x'));
}

TEST_F(RunLogTest, AProcessBesideKeepsALogOfItsOwnAndTheUsualOneIsLeftAsItWrote) {
  const std::string usual = runLogFileName();
  // The ready pipe tells the parent that the child's log is written; the done pipe keeps the child
  // alive until the parent has checked both logs. A child that left early would free the usual
  // name too soon.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {  // a run of the other process, still going
    LogProceso log("del otro", "proceso");
    log.add("detalle del otro");
    // An assertion failing in the child would be recorded only in the child's memory, so the
    // result travels as one byte. The child then leaves through _exit, without running the
    // fixture's teardown on the shared folder.
    char c = runLogName() == usual ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y') << "the first process keeps the usual name";
  LogProceso mine("cabecera", "propia");
  mine.add("detalle propio");
  mine.finish();
  EXPECT_NE(runLogName(), usual);
  EXPECT_EQ(std::filesystem::path(runLogName()).parent_path(), std::filesystem::path(usual).parent_path());
  ASSERT_EQ(opened, Lines{runLogName()});
  EXPECT_EQ(clip(lines().at(2)), "detalle propio");
  std::vector<std::string> theirs;
  std::ifstream in(usual);
  for (std::string l; std::getline(in, l);) theirs.push_back(clip(l));
  EXPECT_EQ(theirs, (Lines{"del otro", "proceso", "detalle del otro"})) << "neither rewrites the other's log";
  ASSERT_EQ(::write(done[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  // Gives up the name this process had settled on, so the next runLogName() chooses again, now
  // that waitpid has confirmed the child's end.
  releaseRunLog();
  EXPECT_EQ(runLogName(), usual) << "alone again, the process takes the usual log";
}

TEST_F(RunLogTest, AFileWithoutAssociatedProgramShowsTheSystemText) {
  openerResult = 31;
  TestDisplay ui;
  auto run = ui.start([] {
    LogProceso log("cabecera", "cabecera");
    log.add("detalle");
    log.finish();
  });
  auto box = ui.waitMessage();
  EXPECT_EQ(box.text(), "No program associated with this file\r\n" + runLogName());
  EXPECT_EQ(box.caption(), "");
  box.answer(MessageButton::Ok);
  run.join();
}

TEST_F(RunLogTest, TheMessageOfAFailedOpeningBelongsToTheWindowGiven) {
  openerResult = 5;
  TestDisplay ui;
  auto run = ui.start([] {
    Window w("Duplicacion de Convenios");
    w.addButton("?Close", "&Salir");
    w.open();
    LogProceso log("cabecera", "cabecera");
    log.add("detalle");
    // Called directly, not through finish(), because the window has to be passed as the owner of
    // the message.
    ShellOpenFile(&w, runLogName());
    w.close();
  });
  auto box = ui.waitMessage();
  EXPECT_EQ(box.text(), "Sharing violation\r\n" + runLogName());
  ASSERT_TRUE(box.request().owner);
  EXPECT_EQ(box.request().owner->snapshot().caption, "Duplicacion de Convenios");
  box.answer(MessageButton::Ok);
  run.join();
}

}  // namespace
}  // namespace qt1cv
