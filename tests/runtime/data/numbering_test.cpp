// Numbered fields: each add gets a number of its own, also when several threads and processes
// add at once, and a file whose numbers reached the limit refuses the add instead of wrapping.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "runtime/data/database.h"
#include "runtime/data/file_manager.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

// Numbered like the quote lines and the articles of an agreement: no key of the file is
// unique on the number.
const FileLayout& numberedLayout() {
  static const FileLayout layout = LayoutBuilder("TSQ")
                                       .longInt("NUM")
                                       .autoNumber()
                                       .cstring("TXT", 11)
                                       .key("TSQTXT", {"TXT", "NUM"}, false)
                                       .build(15);
  return layout;
}

constexpr int kAddsPerWriter = 150;

// Adds `count` rows on a connection of its own (a new thread has its own); false at the first
// refused add.
bool addRows(const char* text, int count) {
  bool ok = true;
  std::thread writer([&] {
    Record rec(numberedLayout());
    FileManager file(rec);
    ok = file.open() == Level::Benign;
    for (int i = 0; ok && i < count; ++i) {
      rec.clear();
      rec.setText(1, text);
      ok = file.tryInsert() == Level::Benign;
    }
    file.close();
    Database::closeThreadConnection();
  });
  writer.join();
  return ok;
}

// A child process that adds rows and ends with 0 when every add was done.
pid_t addRowsInChild(const char* text, int count) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(addRows(text, count) ? 0 : 1);
  return pid;
}

class NumberingTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_EQ(file.open(), Level::Benign);
  }
  void TearDown() override {
    file.close();
    DbTest::TearDown();
  }

  std::vector<long> numbers() {
    std::vector<long> out;
    file.setStart(Key(rec, "TSQTXT"));
    while (file.next() == Level::Benign) out.push_back(rec.integer(0));
    std::sort(out.begin(), out.end());
    return out;
  }

  Level add(long number, const char* text = "x") {
    rec.clear();
    rec.setInteger(0, number);
    rec.setText(1, text);
    return file.tryInsert();
  }

  Record rec{numberedLayout()};
  FileManager file{rec};
};

TEST_P(NumberingTest, WritersAddingAtOnceInThreadsAndProcessesNeverGetTheSameNumber) {
  // A child must not inherit an open connection: this thread's is closed before the forks.
  file.close();
  Database::closeThreadConnection();
  pid_t first = addRowsInChild("proceso1", kAddsPerWriter);
  pid_t second = addRowsInChild("proceso2", kAddsPerWriter);
  std::thread a([] { EXPECT_TRUE(addRows("hilo1", kAddsPerWriter)); });
  std::thread b([] { EXPECT_TRUE(addRows("hilo2", kAddsPerWriter)); });
  a.join();
  b.join();
  for (pid_t child : {first, second}) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child's add was refused";
  }
  ASSERT_EQ(file.open(), Level::Benign);
  std::vector<long> got = numbers();
  std::vector<long> expected(4 * kAddsPerWriter);
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<long>(i) + 1;
  EXPECT_EQ(got, expected);
}

TEST_P(NumberingTest, TheNumberedColumnIsUniqueEvenWithoutAUniqueKey) {
  ASSERT_EQ(add(0), Level::Benign);
  EXPECT_EQ(add(1, "otro"), Level::Notify);
  EXPECT_EQ(errorStatus().code, ErrorCode::DuplicateKey);
  EXPECT_EQ(numbers(), (std::vector<long>{1}));
}

TEST_P(NumberingTest, AtTheHighestNumberTheAddIsRefusedNotWrapped) {
  ASSERT_EQ(add(2147483646L), Level::Benign);
  ASSERT_EQ(add(0), Level::Benign);
  EXPECT_EQ(rec.integer(0), 2147483647L);
  EXPECT_EQ(add(0), Level::Notify);
  EXPECT_EQ(errorStatus().code, ErrorCode::NumbersExhausted);
  EXPECT_EQ(errorStatus().fileError, "NUM llegó a 2147483647; no se puede agregar el registro");
  EXPECT_EQ(numbers(), (std::vector<long>{2147483646L, 2147483647L}));
}

TEST_P(NumberingTest, ANumberShownBeforeTheSaveThatAnotherWriterTookIsGivenAgain) {
  rec.clear();
  ASSERT_EQ(file.primeAutoNumber(), Level::Benign);
  EXPECT_EQ(rec.integer(0), 1);
  ASSERT_TRUE(addRows("otro", 1));  // takes 1 meanwhile
  rec.setText(1, "mio");
  ASSERT_EQ(file.tryInsert(), Level::Benign);
  EXPECT_EQ(rec.integer(0), 2);
  EXPECT_EQ(numbers(), (std::vector<long>{1, 2}));
}

QT1CV_INSTANTIATE_DB_SUITE(NumberingTest);

}  // namespace
}  // namespace qt1cv
