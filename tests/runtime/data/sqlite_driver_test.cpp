// The embedded database's reads that are taken whole before the first row is seen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/data/driver.h"

namespace qt1cv {
namespace {

// Every kind of value, each row different, and texts larger than the blocks the rows are kept
// in: each reads back as it was written, on every row, however many rows came before it.
TEST(SqliteDriverTest, AReadTakenWholeGivesBackEveryValueOfEveryRowAsStored) {
  auto db = openSqlite(":memory:");
  db->execute("CREATE TABLE T (N INTEGER, R REAL, S TEXT, B BLOB)");
  auto add = db->prepare("INSERT INTO T VALUES (?, ?, ?, ?)");
  auto bytesOf = [](long i) { return i % 5 == 0 ? Blob{} : Blob{{static_cast<unsigned char>(i), 0, 255}}; };
  auto textOf = [](long i) { return i % 3 == 0 ? std::string() : std::string(static_cast<std::size_t>(i * 997 % 70000), 'a' + i % 26); };
  const long rows = 300;
  for (long i = 0; i < rows; ++i) {
    add->bind(1, i % 7 == 0 ? Value{} : Value{std::int64_t{i}});
    add->bind(2, Value{i * 0.5});
    add->bind(3, Value{textOf(i)});
    const Value bytes{bytesOf(i)};
    add->bindView(4, viewOf(bytes));  // as a file manager binds: empty bytes are no null
    add->step();
    add->reset();
  }
  auto read = db->prepare("SELECT N, R, S, B FROM T ORDER BY rowid");
  for (int run = 0; run < 2; ++run) {  // and again after a reset
    long i = 0;
    for (; read->step(); ++i) {
      EXPECT_EQ(read->column(0), i % 7 == 0 ? Value{} : Value{std::int64_t{i}}) << i;
      EXPECT_EQ(read->column(1), Value{i * 0.5}) << i;
      EXPECT_EQ(read->column(2), Value{textOf(i)}) << i;
      EXPECT_EQ(read->column(3), Value{bytesOf(i)}) << i;
      ValueView text = read->columnView(2);
      EXPECT_EQ(text.kind, ValueView::Kind::Text) << i;  // an empty text is no null
      EXPECT_EQ(std::string(text.bytes), textOf(i)) << i;
    }
    EXPECT_EQ(i, rows);
    read->reset();
  }
}

}  // namespace
}  // namespace qt1cv
