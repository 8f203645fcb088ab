// The PostgreSQL driver against a real server: values, placeholders, errors, results read while
// the same table changes, and transactions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/data/driver.h"
#include "support/pg_cluster.h"

namespace qt1cv {
namespace {

// Runs SQL against a live PostgreSQL server through the driver's own interface and compares the
// typed values, errors and table contents that come back. SetUp opens a connection for each test,
// and the tests create tables such as t without dropping them, so each needs a database of its
// own. Queries mostly go through rows(), which prepares, binds, steps and collects; single(),
// insertId() and ids() are built on it. Tests about a statement's life (reset, interleaved reads,
// a closed connection) hold the statement themselves. The failure to connect is tested outside the
// fixture, as it needs no server.
class PostgresDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { db = openPostgres(PgCluster::shared().freshDatabase()); }

  // Parameters are numbered from 1 and columns from 0. A statement without a result, such as a
  // plain INSERT, still runs at the first step and yields an empty list. A DbError passes through
  // to the caller.
  std::vector<std::vector<Value>> rows(const std::string& sql, const std::vector<Value>& params = {}) {
    auto st = db->prepare(sql);
    for (std::size_t i = 0; i < params.size(); ++i) st->bind(static_cast<int>(i) + 1, params[i]);
    std::vector<std::vector<Value>> out;
    while (st->step()) {
      out.emplace_back();
      for (int c = 0; c < st->columnCount(); ++c) out.back().push_back(st->column(c));
    }
    return out;
  }
  // A wrong row count is recorded with EXPECT, since ASSERT cannot be used in a function that
  // returns a value. The null returned for an empty result keeps the test from reading past the
  // end.
  Value single(const std::string& sql, const std::vector<Value>& params = {}) {
    auto r = rows(sql, params);
    EXPECT_EQ(r.size(), 1u) << sql;
    return r.empty() || r[0].empty() ? Value{} : r[0][0];
  }
  // Needs a table t with an id column, which the calling test creates. With a primary key on id, a
  // repeated id throws DbError.
  void insertId(std::int64_t id) { rows("INSERT INTO t (id) VALUES (?)", {id}); }
  std::vector<std::int64_t> ids() {
    std::vector<std::int64_t> out;
    for (auto& row : rows("SELECT id FROM t ORDER BY id")) out.push_back(std::get<std::int64_t>(row[0]));
    return out;
  }

  std::unique_ptr<Connection> db;
};

Blob bytes(std::initializer_list<unsigned char> b) { return Blob{std::vector<unsigned char>(b)}; }

TEST_F(PostgresDriverTest, EveryValueKindRoundTripsExactly) {
  db->execute("CREATE TABLE v (k SERIAL PRIMARY KEY, i BIGINT, r DOUBLE PRECISION, t TEXT, b BYTEA)");
  struct Case {
    const char* column;
    Value value;
  } cases[] = {
      {"i", std::numeric_limits<std::int64_t>::min()},
      {"i", std::numeric_limits<std::int64_t>::max()},
      {"i", std::int64_t{0}},
      {"r", 0.1},
      {"r", 1.0 / 3.0},
      {"r", -1e-300},
      {"r", std::numeric_limits<double>::max()},
      {"r", std::numeric_limits<double>::denorm_min()},
      {"r", 123456789012345.678},
      {"t", std::string("O'Brien \\ \"x\"; DROP TABLE v; -- ?")},
      {"t", std::string("Compañía Ñandú € ü")},
      {"t", std::string("\\x00ff")},
      {"t", std::string()},
      {"b", bytes({0, 1, 0, 255, '\\', '\''})},
      {"b", Blob{}},
      {"i", Value{}},
      {"t", Value{}},
      {"b", Value{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " = " + valueToText(c.value));
    // A column name cannot be a parameter, so it is joined into the SQL; only the value is bound.
    std::string column = c.column;
    auto k = single("INSERT INTO v (" + column + ") VALUES (?) RETURNING k", {c.value});
    EXPECT_EQ(single("SELECT " + column + " FROM v WHERE k = ?", {k}), c.value);
  }
  // Empty text and empty bytes are values, not nulls.
  EXPECT_EQ(single("SELECT count(*) FROM v WHERE t IS NULL"), Value(std::int64_t{14}));
  // The 18 cases make one row each. Four of them hold a text, which leaves 14 nulls in t, and two
  // hold bytes, which leaves 16 in b. Storing the empty text or the empty bytes as null would make
  // these 15 and 17.
  EXPECT_EQ(single("SELECT count(*) FROM v WHERE b IS NULL"), Value(std::int64_t{16}));
}

TEST_F(PostgresDriverTest, ColumnsMapByTheirServerType) {
  // The three integer widths arrive as 64-bit integers, float4 and numeric as doubles, and a
  // boolean as the text t or f. The numbers 1.5 and 2.25 are exact in binary, so they can be
  // compared for equality.
  auto st = db->prepare(
      "SELECT 7::int2 AS Small, 8::int4, 9::int8, 1.5::float4, 2.25::numeric(9,2), true, 'x'::varchar, "
      "'\\x00ff'::bytea, NULL::int8, 'NaN'::float8");
  ASSERT_TRUE(st->step());
  std::vector<Value> expected = {std::int64_t{7}, std::int64_t{8}, std::int64_t{9}, 1.5, 2.25, std::string("t"),
                                 std::string("x"), bytes({0, 255}), Value{}};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(st->column(static_cast<int>(i)), expected[i]) << i;
  // NaN is not equal to itself, so the tenth column is left out of the expected list and checked
  // here.
  EXPECT_TRUE(std::isnan(std::get<double>(st->column(9))));
  // The server folds the unquoted alias Small to lower case.
  EXPECT_EQ(st->columnName(0), "small");
  EXPECT_FALSE(st->step());
  // A step after the end must stay at the end and not run the statement again.
  EXPECT_FALSE(st->step());
}

TEST_F(PostgresDriverTest, ColumnsAreKnownBeforeTheFirstStep) {
  db->execute("CREATE TABLE t (id BIGINT, Name TEXT)");
  auto st = db->prepare("SELECT id, name FROM t WHERE id = ?");
  // The parameter has no value yet: the columns must be known from preparing alone.
  ASSERT_EQ(st->columnCount(), 2);
  EXPECT_EQ(st->columnName(1), "name");
  st->bind(1, std::int64_t{1});
  EXPECT_FALSE(st->step());
}

TEST_F(PostgresDriverTest, QuestionMarksInTextCommentsAndQuotedNamesAreNotParameters) {
  // Each statement has exactly one real parameter, whatever other question marks it holds. The
  // harder cases are a quote escaped by a backslash in an E string, a $$ that does not close a $q$
  // text, and block comments, which nest in PostgreSQL.
  const char* cases[][2] = {
      {"SELECT '?' || ?", "?x"},
      {"SELECT 'it''s ?' || ?", "it's ?x"},
      {"SELECT E'\\'?' || ?", "'?x"},
      {"SELECT $$?$$ || ?", "?x"},
      {"SELECT $q$ ? $$ $q$ || ?", " ? $$ x"},
      {"SELECT ? /* ? /* nested ? */ ? */ || 'y'", "xy"},
      {"SELECT ? -- ?\n || 'y'", "xy"},
      {"SELECT \"?\" FROM (SELECT ?::text AS \"?\") s", "x"},
  };
  for (auto& [sql, expected] : cases) {
    SCOPED_TRACE(sql);
    auto st = db->prepare(sql);
    st->bind(1, std::string("x"));
    // Refusing a second parameter proves that the other question marks were not counted. The
    // refusal must also leave the first value bound, because the step below uses it.
    EXPECT_THROW(st->bind(2, std::string("y")), DbError);
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->column(0), Value(std::string(expected)));
  }
}

TEST_F(PostgresDriverTest, ParametersTheServerCannotTypeTakeTheTypeOfTheirValue) {
  EXPECT_EQ(single("SELECT ? IS NULL", {Value{}}), Value(std::string("t")));
  EXPECT_EQ(single("SELECT ? IS NULL", {std::string("x")}), Value(std::string("f")));
  // Nothing in this SQL gives the server a type for either side, so the sum is an integer or a
  // double according to the values bound.
  EXPECT_EQ(single("SELECT ? + ?", {std::int64_t{2}, std::int64_t{3}}), Value(std::int64_t{5}));
  EXPECT_EQ(single("SELECT ? + ?", {2.5, 0.25}), Value(2.75));
}

// A value bound to a parameter of another type than its own (a column of a narrower number, a
// number into text, text into a number) is stored or refused by the server as its text would be.
TEST_F(PostgresDriverTest, AValueOfAnotherTypeThanItsParameterIsTakenAsItsText) {
  db->execute("CREATE TABLE m (k SERIAL PRIMARY KEY, s SMALLINT, n INTEGER, t TEXT, v VARCHAR(6), d NUMERIC(9,2))");
  struct Case {
    const char* column;
    Value value;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"s", std::int64_t{32767}, "32767"},
      {"s", std::int64_t{-32768}, "-32768"},
      {"s", std::int64_t{32768}, nullptr},
      {"n", std::int64_t{-2147483648LL}, "-2147483648"},
      {"n", std::int64_t{2147483648LL}, nullptr},
      {"n", std::string("12"), "12"},
      {"n", 1.5, nullptr},
      {"t", std::int64_t{42}, "42"},
      {"t", 0.25, "0.25"},
      {"t", std::string(), ""},
      {"t", std::string("a\0b", 3), "a"},
      {"v", std::string("ñandú"), "ñandú"},
      {"v", std::string("ñandú y"), nullptr},
      {"d", 12.345, "12.35"},
      {"d", std::int64_t{7}, "7.00"},
  };
  // The value is read back cast to text, so the stored form shows: 7 in NUMERIC(9,2) becomes 7.00.
  // The value 1.5 is refused for an INTEGER because its text is not a whole number, where a cast
  // would round it. VARCHAR(6) counts characters and not bytes: ñandú fits with 5 characters in 7
  // UTF-8 bytes, while ñandú y has 7 characters and is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " = " + valueToText(c.value));
    auto add = db->prepare(std::string("INSERT INTO m (") + c.column + ") VALUES (?) RETURNING k");
    add->bind(1, c.value);
    if (!c.stored) {
      // Preparing and binding must succeed; the refusal comes when the statement runs.
      EXPECT_THROW(add->step(), DbError);
      continue;
    }
    ASSERT_TRUE(add->step());
    Value k = add->column(0);
    EXPECT_EQ(single(std::string("SELECT ") + c.column + "::text FROM m WHERE k = ?", {k}), Value(std::string(c.stored)));
  }
}

TEST_F(PostgresDriverTest, ErrorsTellTheirKindAndState) {
  db->execute("CREATE TABLE t (id BIGINT PRIMARY KEY)");
  insertId(1);
  struct Case {
    const char* sql;
    DbErrorKind kind;
    const char* state;
  } cases[] = {
      {"INSERT INTO t (id) VALUES (1)", DbErrorKind::DuplicateKey, "23505"},
      {"SELEC 1", DbErrorKind::Syntax, "42601"},
      {"SELECT * FROM missing", DbErrorKind::Syntax, "42P01"},
      {"SELECT nothing FROM t", DbErrorKind::Syntax, "42703"},
      {"SELECT 1 / 0", DbErrorKind::Other, "22012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      // Preparing and running share the try block because an error may come from either, depending
      // on the case.
      db->prepare(c.sql)->step();
      ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.code(), c.state);
      std::string message = e.what();
      // Searching backwards from position 0 matches only at the start of the message.
      EXPECT_EQ(message.rfind("ERROR:", 0), 0u) << message;
      EXPECT_NE(message.back(), '\n');
    }
  }
}

TEST_F(PostgresDriverTest, AResultIsNotDisturbedByWritesToItsTableWhileItIsRead) {
  db->execute("CREATE TABLE t (id BIGINT PRIMARY KEY)");
  for (std::int64_t id : {1, 2, 3}) insertId(id);
  auto reading = db->prepare("SELECT id FROM t ORDER BY id");
  auto remove = db->prepare("DELETE FROM t WHERE id = ?");
  std::vector<Value> seen;
  // At id 1 the loop adds 101 and deletes row 3, yet 3 must still be read. If the read saw the new
  // rows, 101 would add 201 and so on without end. The later deletes find nothing to remove.
  while (reading->step()) {
    Value id = reading->column(0);
    seen.push_back(id);
    insertId(std::get<std::int64_t>(id) + 100);
    remove->reset();
    remove->bind(1, std::int64_t{3});
    remove->step();
  }
  EXPECT_EQ(seen, (std::vector<Value>{std::int64_t{1}, std::int64_t{2}, std::int64_t{3}}));
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 2, 101, 102, 103}));
}

TEST_F(PostgresDriverTest, AStatementRunsAgainAfterResetWithNewValues) {
  db->execute("CREATE TABLE t (id BIGINT PRIMARY KEY)");
  for (std::int64_t id : {1, 2, 3}) insertId(id);
  auto st = db->prepare("SELECT count(*) FROM t WHERE id >= ?");
  // The same SQL prepared twice on one connection must keep separate values and results, so both
  // are stepped before either is read: ids from 2 up count 2, and ids from 3 up count 1.
  auto same = db->prepare("SELECT count(*) FROM t WHERE id >= ?");
  st->bind(1, std::int64_t{2});
  same->bind(1, std::int64_t{3});
  ASSERT_TRUE(st->step());
  ASSERT_TRUE(same->step());
  EXPECT_EQ(st->column(0), Value(std::int64_t{2}));
  EXPECT_EQ(same->column(0), Value(std::int64_t{1}));
  st->reset();
  st->bind(1, std::int64_t{1});
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->column(0), Value(std::int64_t{3}));
  // Reset forgets the values: an unbound parameter is null.
  st->reset();
  ASSERT_TRUE(st->step());
  // Comparing an id with null is true for no row, so the count is 0. A value left over from the
  // previous run would give 3.
  EXPECT_EQ(st->column(0), Value(std::int64_t{0}));
}

TEST_F(PostgresDriverTest, AStatementPreparedBeforeItsTableChangedStillRuns) {
  db->execute("CREATE TABLE t (id BIGINT PRIMARY KEY)");
  insertId(1);
  auto st = db->prepare("SELECT * FROM t");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(st->columnCount(), 1);
  db->execute("ALTER TABLE t ADD COLUMN name TEXT DEFAULT 'n'");
  // PostgreSQL refuses to rerun a cached plan whose result columns have changed, so this run needs
  // a new one, and the column count must follow it.
  st->reset();
  ASSERT_TRUE(st->step());
  ASSERT_EQ(st->columnCount(), 2);
  EXPECT_EQ(st->column(1), Value(std::string("n")));
}

TEST_F(PostgresDriverTest, RollbackUndoesAndCommitKeeps) {
  db->execute("CREATE TABLE t (id BIGINT PRIMARY KEY)");
  db->begin();
  insertId(1);
  db->rollback();
  db->begin();
  insertId(2);
  db->commit();
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{2}));
}

TEST_F(PostgresDriverTest, AFailedStatementLeavesItsTransactionUsable) {
  db->execute("CREATE TABLE t (id BIGINT PRIMARY KEY)");
  db->begin();
  insertId(1);
  // After an error PostgreSQL refuses further work in the transaction until something is rolled
  // back. Each of these three failures, from a step, a prepare and an execute, must therefore be
  // undone alone, keeping row 1 and letting row 2 in.
  EXPECT_THROW(insertId(1), DbError);
  EXPECT_THROW(db->prepare("SELECT * FROM missing"), DbError);
  EXPECT_THROW(db->execute("INSERT INTO t (id) VALUES (1)"), DbError);
  insertId(2);
  // Savepoints of the caller's own still nest as written.
  db->execute("SAVEPOINT mine");
  insertId(3);
  db->execute("ROLLBACK TO SAVEPOINT mine");
  // Rolling back to a savepoint undoes row 3 but keeps the savepoint, so it can still be released.
  db->execute("RELEASE SAVEPOINT mine");
  db->commit();
  EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(PostgresDriverTest, CommitOfAFailedTransactionIsAnError) {
  db->execute("CREATE TABLE t (id BIGINT PRIMARY KEY)");
  db->begin();
  insertId(1);
  EXPECT_THROW(db->execute("ROLLBACK TO SAVEPOINT none"), DbError);
  // The server answers COMMIT in a failed transaction by rolling back without an error, so the
  // driver must turn that answer into an exception or the caller would believe row 1 was saved.
  EXPECT_THROW(db->commit(), DbError);
  EXPECT_EQ(ids(), std::vector<std::int64_t>{});
}

TEST_F(PostgresDriverTest, TablesAndColumnsOfTheCurrentSchemaOnly) {
  db->execute("CREATE TABLE Mixed_Case (Zeta INT, alpha TEXT, gone INT, last INT)");
  // A dropped column stays in the server's catalog, marked as dropped, and must not be listed.
  db->execute("ALTER TABLE mixed_case DROP COLUMN gone");
  db->execute("CREATE SCHEMA other");
  db->execute("CREATE TABLE other.elsewhere (id INT)");
  EXPECT_TRUE(db->tableExists("MIXED_CASE"));
  EXPECT_FALSE(db->tableExists("elsewhere"));
  EXPECT_FALSE(db->tableExists("missing"));
  // Columns come in the order they were created, not alphabetically, and in the server's lower
  // case; the table name is matched in any case.
  EXPECT_EQ(db->tableColumns("Mixed_Case"), (std::vector<std::string>{"zeta", "alpha", "last"}));
  EXPECT_EQ(db->tableColumns("elsewhere"), std::vector<std::string>{});
}

TEST_F(PostgresDriverTest, SessionUserAndDialect) {
  EXPECT_EQ(db->sessionUser(), "postgres");
  EXPECT_EQ(db->dialect(), Dialect::PostgreSQL);
}

TEST_F(PostgresDriverTest, AStatementOutlivingItsConnectionFailsCleanly) {
  auto st = db->prepare("SELECT 1");
  // The connection goes first while its statement is still held; the step must then throw and not
  // use the closed connection.
  db.reset();
  EXPECT_THROW(st->step(), DbError);
}

TEST(PostgresDriverOpenTest, AnUnreachableServerIsAnError) {
  try {
    // A host that starts with a slash is the folder of a local socket. As it does not exist, the
    // attempt fails without any server, and the message must name the folder.
    openPostgres("host=/nonexistent/socket/folder dbname=x user=nobody connect_timeout=2");
    ADD_FAILURE() << "opened";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbErrorKind::Other);
    EXPECT_NE(std::string(e.what()).find("/nonexistent/socket/folder"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qt1cv
