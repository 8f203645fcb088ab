// The call journal: one line per call, texts quoted so that a line can always be read back, and
// a file that only its owner reads and that a planted link cannot redirect.
#include "runtime/core/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_folder.h"

namespace qt1cv {
namespace {

namespace fs = std::filesystem;

// Writes calls to a journal in a fresh temporary folder, then checks the file's text, its
// permissions, and what happens with a symbolic link and with two writing threads. The journal is
// one state shared by the whole process and reached through free functions. A test therefore calls
// stop before it reads the journal back, and TearDown stops it again before the folder is removed,
// which also covers a test that ended early.
class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeTempFolder("qt1cv-journal");
  }
  void TearDown() override {
    journal::stop();
    fs::remove_all(dir_);
  }
  std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(JournalTest, EachCallIsOneLineWithItsArgumentsQuotedOrNamed) {
  int host = 0;
  journal::nameObject(&host, "host");
  fs::path file = dir_ / "j.txt";
  journal::call("BEFORE", {});  // nothing is written before the journal starts
  journal::start(file.string());
  // The embedded line break is written as the four characters \x0A, so the call stays on one line;
  // the "d" after it in the expected text is the argument's own last letter.
  journal::call("LEERSCC", {journal::text("QT1CV"), journal::text("a \"b\" \\ c\nd")});
  journal::call("QTCOMUN:INIT", {journal::object(&host), journal::object(nullptr)});
  // The third argument follows the closing parenthesis as it stands, so the caller quotes its
  // value with text().
  journal::call("KRF045", {journal::list({journal::text("?OK"), journal::text("?Cancel")}), journal::list({})},
                "KRF:PROCESO=" + journal::text("Qt1cv:frmCNV"));
  journal::stop();
  journal::call("AFTER", {journal::number(1)});
  EXPECT_EQ(read(file),
            "LEERSCC(\"QT1CV\", \"a \\\"b\\\" \\\\ c\\x0Ad\")\n"
            "QTCOMUN:INIT(host, null)\n"
            "KRF045([\"?OK\", \"?Cancel\"], []) KRF:PROCESO=\"Qt1cv:frmCNV\"\n");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(JournalTest, ALinkPlantedAtTheJournalsPlaceIsNotFollowed) {
  fs::path target = dir_ / "target.txt", link = dir_ / "j.txt";
  std::ofstream(target) << "kept\n";
  fs::create_symlink(target, link);
  EXPECT_THROW(journal::start(link.string()), std::runtime_error);
  EXPECT_FALSE(journal::on());
  EXPECT_EQ(read(target), "kept\n");
}

TEST_F(JournalTest, LinesFromSeveralThreadsNeverMix) {
  fs::path file = dir_ / "j.txt";
  journal::start(file.string());
  auto writer = [](const char* name) {
    for (int i = 0; i < 500; ++i) journal::call(name, {journal::text(std::string(200, 'x')), journal::number(i)});
  };
  std::thread a(writer, "A"), b(writer, "B");
  a.join();
  b.join();
  journal::stop();
  std::istringstream in(read(file));
  int lines = 0;
  // A line cut into by the other thread would break the unbroken run of 200 letters or its closing
  // quote.
  std::string expectedTail = "\"" + std::string(200, 'x') + "\", ";
  for (std::string line; std::getline(in, line); ++lines) {
    ASSERT_TRUE(line.rfind("A(", 0) == 0 || line.rfind("B(", 0) == 0) << line;
    ASSERT_NE(line.find(expectedTail), std::string::npos) << line;
  }
  EXPECT_EQ(lines, 1000);
}

}  // namespace
}  // namespace qt1cv
