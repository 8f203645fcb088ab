// A read yields the rows its tables held at its first step, whatever the same connection writes
// while it is read, inside a transaction or not, and whatever happens to a read left half-done.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/data/database.h"
#include "runtime/data/driver.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

// An id and its text.
using Row = std::pair<std::int64_t, std::string>;
using Rows = std::vector<Row>;

const Rows kStart = {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}};

class ReadUnderWritesTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    freshTables();
  }
  // r holds kStart, o two rows.
  static void freshTables() {
    db().execute("DROP TABLE IF EXISTS r");
    db().execute("DROP TABLE IF EXISTS o");
    db().execute("CREATE TABLE r (id BIGINT PRIMARY KEY, v TEXT)");
    db().execute("CREATE TABLE o (id BIGINT PRIMARY KEY, v TEXT)");
    db().execute("INSERT INTO r VALUES (1, 'a'), (2, 'b'), (3, 'c'), (4, 'd'), (5, 'e'), (6, 'f')");
    db().execute("INSERT INTO o VALUES (1, 'x'), (2, 'y')");
  }
  static Connection& db() { return Database::connection(); }
  static Row rowOf(Statement& st) { return {valueToInt(st.column(0)), valueToText(st.column(1))}; }
  static Rows rowsOf(const std::string& sql) {
    auto st = db().prepare(sql);
    Rows rows;
    while (st->step()) rows.push_back(rowOf(*st));
    return rows;
  }
  static void write(const std::string& sql) {
    auto st = db().prepare(sql);
    st->step();
  }
  // Reads `read` to its end, running `writes` after its second row.
  static Rows readWriting(const std::string& read, const std::vector<std::string>& writes) {
    auto st = db().prepare(read);
    Rows seen;
    while (st->step()) {
      seen.push_back(rowOf(*st));
      if (seen.size() == 2)
        for (const std::string& sql : writes) write(sql);
    }
    return seen;
  }
};

struct WriteCase {
  const char* what;
  const char* read;
  std::vector<std::string> writes;
  Rows readAfter;  // r ordered by id once the writes are done
};

const char* kReadAll = "SELECT id, v FROM r ORDER BY id";

const std::vector<WriteCase>& writeCases() {
  static const std::vector<WriteCase> cases = {
      {"rows added after and before the read's place", kReadAll,
       {"INSERT INTO r VALUES (7, 'g')", "INSERT INTO r VALUES (0, 'z')"},
       {{0, "z"}, {1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}, {7, "g"}}},
      {"rows not read yet changed", kReadAll, {"UPDATE r SET v = 'changed' WHERE id > 2"},
       {{1, "a"}, {2, "b"}, {3, "changed"}, {4, "changed"}, {5, "changed"}, {6, "changed"}}},
      {"a row read already moved ahead of the read", kReadAll, {"UPDATE r SET id = 10 WHERE id = 1"},
       {{2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}, {10, "a"}}},
      {"rows not read yet removed", kReadAll, {"DELETE FROM r WHERE id >= 4"}, {{1, "a"}, {2, "b"}, {3, "c"}}},
      {"another table written", kReadAll, {"INSERT INTO o VALUES (3, 'w')", "DELETE FROM o WHERE id = 1"}, kStart},
      {"the schema changed", kReadAll, {"CREATE INDEX r_v ON r (v)", "DROP TABLE o"}, kStart},
      {"a table of the read's condition written", "SELECT id, v FROM r WHERE id NOT IN (SELECT id FROM o) ORDER BY id",
       {"INSERT INTO o VALUES (5, 'w')", "DELETE FROM o WHERE id = 2"}, kStart},
  };
  return cases;
}

// The rows the read yields without the writes.
Rows unwritten(const WriteCase& c) {
  if (std::string(c.read) == kReadAll) return kStart;
  return {{3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}};
}

TEST_P(ReadUnderWritesTest, WritesOfTheSameConnectionDuringAReadLeaveWhatItYieldsUnchanged) {
  for (bool inTransaction : {true, false}) {
    for (const WriteCase& c : writeCases()) {
      SCOPED_TRACE(std::string(c.what) + (inTransaction ? ", in a transaction" : ", outside a transaction"));
      freshTables();
      if (inTransaction) db().begin();
      EXPECT_EQ(readWriting(c.read, c.writes), unwritten(c));
      if (inTransaction) db().commit();
      EXPECT_EQ(rowsOf(kReadAll), c.readAfter);
    }
  }
}

// What the connection runs outside the rows it adds, changes or removes: schema changes and
// savepoints, with or without a failure.
TEST_P(ReadUnderWritesTest, SchemaChangesAndSavepointsDuringAReadLeaveWhatItYieldsUnchanged) {
  const std::vector<std::vector<std::string>> cases = {
      {"CREATE INDEX r_v ON r (v)", "DROP TABLE o"},
      {"SAVEPOINT s1", "DELETE FROM r WHERE id = 6", "RELEASE SAVEPOINT s1"},
      {"SAVEPOINT s1", "DELETE FROM r WHERE id = 6", "ROLLBACK TO SAVEPOINT s1", "RELEASE SAVEPOINT s1"},
      {"SAVEPOINT s1", "INSERT INTO o VALUES (9, 'w')", "ROLLBACK TO SAVEPOINT s1", "RELEASE SAVEPOINT s1"},
  };
  for (const auto& statements : cases) {
    SCOPED_TRACE(statements[1]);
    freshTables();
    db().begin();
    auto st = db().prepare(kReadAll);
    Rows seen;
    while (st->step()) {
      seen.push_back(rowOf(*st));
      if (seen.size() == 2)
        for (const std::string& sql : statements) db().execute(sql);
    }
    db().commit();
    EXPECT_EQ(seen, kStart);
  }
}

// A trigger's writes count as the statement's that fires it.
TEST_P(ReadUnderWritesTest, ATriggerThatWritesTheReadsTableLeavesWhatItYieldsUnchanged) {
  if (kind() != DbKind::SQLite) GTEST_SKIP() << "the triggers of the tables written are the embedded database's";
  db().execute("CREATE TRIGGER o_added AFTER INSERT ON o BEGIN DELETE FROM r WHERE id > NEW.id; END");
  db().begin();
  EXPECT_EQ(readWriting(kReadAll, {"INSERT INTO o VALUES (3, 'w')"}), kStart);
  db().commit();
  EXPECT_EQ(rowsOf(kReadAll), (Rows{{1, "a"}, {2, "b"}, {3, "c"}}));
}

// Read half-way in a transaction that then ends, or outside one: the rest comes as it was,
// although another user changes the table meanwhile, and the next read sees that change (no
// snapshot is held past the transaction's end, nor by a read outside one).
TEST_P(ReadUnderWritesTest, AReadLeftHalfDoneAtTheEndOfItsTransactionYieldsTheRestAsItWas) {
  enum class End { Commit, Rollback, NoTransaction };
  for (End end : {End::Commit, End::Rollback, End::NoTransaction}) {
    SCOPED_TRACE(end == End::Commit ? "committed" : end == End::Rollback ? "rolled back" : "no transaction");
    freshTables();
    if (end != End::NoTransaction) db().begin();
    write("INSERT INTO o VALUES (3, 'w')");
    auto st = db().prepare(kReadAll);
    Rows seen;
    while (seen.size() < 2 && st->step()) seen.push_back(rowOf(*st));
    if (end == End::Commit) db().commit();
    if (end == End::Rollback) db().rollback();
    runAsOtherUser("DELETE FROM r WHERE id > 1");
    EXPECT_EQ(rowsOf(kReadAll), (Rows{{1, "a"}}));
    while (st->step()) seen.push_back(rowOf(*st));
    EXPECT_EQ(seen, kStart);
    EXPECT_EQ(rowsOf("SELECT id, v FROM o ORDER BY id").size(), end == End::Rollback ? 2u : 3u);
  }
}

// Read half-way and closed (reset, or gone): the table can be written, dropped and read again
// at once, and another user's change is seen.
TEST_P(ReadUnderWritesTest, AReadLeftHalfDoneAndClosedLeavesTheTableFreeAndHoldsNoSnapshot) {
  for (bool resetOnly : {true, false}) {
    SCOPED_TRACE(resetOnly ? "reset" : "gone");
    freshTables();
    db().begin();
    auto st = db().prepare(kReadAll);
    ASSERT_TRUE(st->step());
    ASSERT_TRUE(st->step());
    if (resetOnly) st->reset();
    else st.reset();
    write("DELETE FROM r WHERE id = 1");
    db().commit();
    runAsOtherUser("DELETE FROM r WHERE id = 6");
    EXPECT_EQ(rowsOf(kReadAll), (Rows{{2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}}));
    if (resetOnly) {  // and runs again from the start
      Rows again;
      while (st->step()) again.push_back(rowOf(*st));
      EXPECT_EQ(again, (Rows{{2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}}));
      st->reset();
    }
    db().execute("DROP TABLE r");
    EXPECT_FALSE(db().tableExists("r"));
  }
}

// The same read prepared again, after its statement is gone, runs afresh: with no value bound
// but those bound now, on the table as it is now, and refused once its table is gone.
TEST_P(ReadUnderWritesTest, AReadPreparedAgainRunsAfreshOnTheTablesAsTheyAreNow) {
  const std::string byId = "SELECT id, v FROM r WHERE id = ? OR v IS NULL";
  auto rowsById = [&](std::optional<std::int64_t> id) {
    auto st = db().prepare(byId);
    if (id) st->bind(1, *id);
    Rows rows;
    while (st->step()) rows.push_back(rowOf(*st));
    return rows;
  };
  EXPECT_EQ(rowsById(2), (Rows{{2, "b"}}));
  EXPECT_EQ(rowsById(std::nullopt), Rows{});  // nothing is left bound
  write("UPDATE r SET v = 'new' WHERE id = 3");
  EXPECT_EQ(rowsById(3), (Rows{{3, "new"}}));
  db().execute("DROP TABLE r");
  db().execute("CREATE TABLE r (v TEXT, id BIGINT PRIMARY KEY)");
  db().execute("INSERT INTO r VALUES ('again', 3)");
  EXPECT_EQ(rowsById(3), (Rows{{3, "again"}}));  // its columns now in another order
  db().execute("DROP TABLE r");
  EXPECT_THROW(rowsById(3), DbError);
  if (kind() == DbKind::SQLite) {
    EXPECT_THROW(db().prepare(byId), DbError);  // refused as it is prepared
  }
}

QT1CV_INSTANTIATE_DB_SUITE(ReadUnderWritesTest);

}  // namespace
}  // namespace qt1cv
