// A read yields the rows its tables held at its first step, whatever the same connection writes
// while it is read, inside a transaction or not, and whatever happens to a read left half-done.
#include <gtest/gtest.h>

#include <functional>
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

// A read of many rows: more than a driver holds at a time, so that most of them are still to be
// fetched when the connection does something else half-way through.
constexpr std::int64_t kRows = 2500;
constexpr std::size_t kHalfWay = 500;

class LongReadTest : public ReadUnderWritesTest {
 protected:
  void SetUp() override {
    ReadUnderWritesTest::SetUp();
    db().execute("DELETE FROM r");
    db().begin();
    auto add = db().prepare("INSERT INTO r VALUES (?, ?)");
    for (std::int64_t id = 1; id <= kRows; ++id) {
      add->bind(1, id);
      add->bind(2, "v" + std::to_string(id));
      add->step();
      add->reset();
    }
    db().commit();
  }
  static Rows longRows() {
    Rows rows;
    for (std::int64_t id = 1; id <= kRows; ++id) rows.push_back({id, "v" + std::to_string(id)});
    return rows;
  }
  // Reads r to its end, running `halfWay` after kHalfWay rows.
  static Rows readDoing(const std::function<void()>& halfWay) {
    auto st = db().prepare(kReadAll);
    Rows seen;
    while (st->step()) {
      seen.push_back(rowOf(*st));
      if (seen.size() == kHalfWay) halfWay();
    }
    return seen;
  }
  // A transaction begun and an add into o to queue in it; none where adds are not queued.
  static std::unique_ptr<Statement> queuedAddInTransaction() {
    db().begin();
    if (db().queuesAdds()) return db().prepare("INSERT INTO o VALUES (?, ?) ON CONFLICT DO NOTHING RETURNING id");
    db().rollback();
    return nullptr;
  }
  static std::int64_t count(const std::string& table) {
    auto st = db().prepare("SELECT COUNT(*) FROM " + table);
    st->step();
    return valueToInt(st->column(0));
  }
};

struct HalfWayCase {
  const char* what;
  std::function<void()> before;   // in the transaction, before the read starts
  std::function<void()> halfWay;
  bool ends;               // halfWay ends the transaction
  std::int64_t rowsAfter;  // in r once the transaction is committed
};

const std::vector<HalfWayCase>& halfWayCases() {
  auto none = [] {};
  auto exec = [](std::vector<std::string> statements) {
    return [statements] {
      for (const std::string& sql : statements) Database::connection().execute(sql);
    };
  };
  static const std::vector<HalfWayCase> cases = {
      {"rows changed, removed and added", none,
       [] {
         auto& c = Database::connection();
         c.prepare("UPDATE r SET v = 'changed'")->step();
         c.prepare("DELETE FROM r WHERE id > 2000")->step();
         c.prepare("INSERT INTO r VALUES (0, 'z')")->step();
       },
       false, 2001},
      {"a write that fails", none,
       [] { EXPECT_THROW(Database::connection().prepare("INSERT INTO r VALUES (1, 'again')")->step(), DbError); },
       false, kRows},
      {"the schema changed", none, exec({"CREATE INDEX r_v ON r (v)", "ALTER TABLE r ADD COLUMN w TEXT"}),
       false, kRows},
      {"a savepoint taken later rolled back", none,
       exec({"SAVEPOINT s1", "DELETE FROM r WHERE id > 10", "ROLLBACK TO SAVEPOINT s1", "RELEASE SAVEPOINT s1"}),
       false, kRows},
      {"the savepoint the read began in rolled back", exec({"SAVEPOINT s1", "DELETE FROM o"}),
       exec({"ROLLBACK TO SAVEPOINT s1", "RELEASE SAVEPOINT s1", "DELETE FROM r WHERE id > 10"}), false, 10},
      {"the transaction committed", none, [] { Database::connection().commit(); }, true, kRows},
      {"the transaction rolled back", none,
       [] {
         Database::connection().prepare("DELETE FROM r WHERE id > 10")->step();
         Database::connection().rollback();
       },
       true, kRows},
      {"the same read run to its end meanwhile", none,
       [] {
         auto again = Database::connection().prepare(kReadAll);
         std::int64_t rows = 0;
         while (again->step()) ++rows;
         EXPECT_EQ(rows, kRows);
       },
       false, kRows},
      {"another read left half-done and gone, its table dropped", none,
       [] {
         auto other = Database::connection().prepare("SELECT r.id, o.v FROM o, r ORDER BY r.id, o.id");
         for (int i = 0; i < 1500; ++i) ASSERT_TRUE(other->step());
         other.reset();
         Database::connection().execute("DROP TABLE o");
       },
       false, kRows},
  };
  return cases;
}

TEST_P(LongReadTest, WhatTheConnectionDoesHalfWayThroughALongReadLeavesWhatItYieldsUnchanged) {
  for (const HalfWayCase& c : halfWayCases()) {
    SCOPED_TRACE(c.what);
    SetUp();
    db().begin();
    c.before();
    EXPECT_EQ(readDoing(c.halfWay), longRows());
    if (!c.ends) db().commit();
    EXPECT_EQ(count("r"), c.rowsAfter);
  }
}

// A read run again and again in one long transaction, read to its end or left after a row,
// holds nothing open on the server past the statement that follows it.
TEST_P(LongReadTest, ReadsRunAgainAndLeftInALongTransactionLeaveNoCursorOpen) {
  if (kind() != DbKind::PostgreSQL) GTEST_SKIP() << "cursors are the server's";
  db().begin();
  auto byId = db().prepare("SELECT id, v FROM r WHERE id >= ? ORDER BY id");
  for (std::int64_t i = 1; i <= 3000; ++i) {
    byId->bind(1, kRows - i % 3);  // to its end
    while (byId->step()) {
    }
    byId->reset();
    byId->bind(1, 1);  // left after a row
    ASSERT_TRUE(byId->step());
    EXPECT_EQ(rowOf(*byId), (Row{1, "v1"}));
    byId->reset();
  }
  auto left = db().prepare(kReadAll);
  ASSERT_TRUE(left->step());
  EXPECT_LE(count("pg_cursors"), 3);
  db().commit();
  for (std::int64_t id = 2; id <= kRows; ++id) ASSERT_TRUE(left->step());
  EXPECT_FALSE(left->step());
}

// Adds queued while a long read goes on: the read fetches its rows past them, and every add's
// outcome is the one it would have had.
TEST_P(LongReadTest, AddsQueuedDuringALongReadKeepTheirOutcomesAndTheRead) {
  auto add = queuedAddInTransaction();
  if (!add) GTEST_SKIP() << "adds are queued where the database sends them without waiting";
  auto st = db().prepare(kReadAll);
  Rows seen;
  std::vector<std::uint64_t> tickets;
  while (st->step()) {
    seen.push_back(rowOf(*st));
    add->bind(1, seen.back().first);
    add->bind(2, seen.back().second);
    tickets.push_back(db().queueAdd(*add));
    add->reset();
  }
  EXPECT_EQ(seen, longRows());
  for (std::size_t i = 0; i < tickets.size(); ++i) {
    QueuedAdd outcome = db().takeQueued(tickets[i]);
    EXPECT_FALSE(outcome.failure);
    EXPECT_EQ(outcome.added, i >= 2) << "row " << i + 1;  // o held ids 1 and 2
  }
  db().commit();
  EXPECT_EQ(count("o"), kRows);
}

// A queued add that fails fails the transaction: a long read can fetch no more of it, and says
// why when it comes to the rows it lacks rather than stopping as if it had ended.
TEST_P(LongReadTest, ALongReadAfterAFailedQueuedAddReportsTheFailure) {
  auto add = queuedAddInTransaction();
  if (!add) GTEST_SKIP() << "adds are queued where the database sends them without waiting";
  auto st = db().prepare(kReadAll);
  std::size_t seen = 0;
  while (seen < kHalfWay && st->step()) ++seen;
  add->bind(1, Value());  // no id: refused
  std::uint64_t ticket = db().queueAdd(*add);
  try {
    while (st->step()) ++seen;
    ADD_FAILURE() << "the read ended after " << seen << " rows";
  } catch (const DbError&) {
  }
  EXPECT_TRUE(db().takeQueued(ticket).failure);
  db().rollback();
  EXPECT_EQ(count("o"), 2);
}

QT1CV_INSTANTIATE_DB_SUITE(LongReadTest);


}  // namespace
}  // namespace qt1cv
