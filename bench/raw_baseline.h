// What the benchmarks' baselines share: plain loops on the databases' own C interfaces (sqlite3
// and libpq, nothing of the runtime), opened as the data runtime opens its connections; the rows
// of a table read back as typed cells, to bind again or to compare row for row; and runs of the
// module's way and the plain way taken in turns, reported as median and spread.
//
// QT1CV_BENCH_REPS sets the number of interleaved pairs: 5 by default, the fewest for a timed
// figure; 1 is enough to count instructions under callgrind, where every run costs the same, e.g.
//   QT1CV_BENCH_REPS=1 valgrind --tool=callgrind bench_data_bench --benchmark_filter=AddVersusRaw/sqlite
// and the inclusive costs of the module's call and of the plain loop's function compared.
#pragma once
#include <libpq-fe.h>
#include <sqlite3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace qt1cv::bench {

// ---- sqlite3 ----

inline void rawRun(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string message = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    throw std::runtime_error(sql + ": " + message);
  }
}

// A connection with the driver's settings: WAL, synchronous NORMAL, the same cache and map sizes.
inline sqlite3* openRawSqlite(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK)
    throw std::runtime_error(path + ": " + sqlite3_errmsg(db));
  sqlite3_busy_timeout(db, 10000);
  rawRun(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF; "
             "PRAGMA cache_size=-16384; PRAGMA mmap_size=0");
  return db;
}

inline sqlite3_stmt* rawPrepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
  return st;
}

inline void rawStep(sqlite3* db, sqlite3_stmt* st) {
  if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_reset(st);
}

// One column of a row as the database holds it.
struct Cell {
  enum Kind { Null, Integer, Real, Text, Bytes } kind = Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string bytes;
  bool operator==(const Cell&) const = default;
};
using Row = std::vector<Cell>;
using Rows = std::vector<Row>;

inline Rows sqliteRows(sqlite3* db, const std::string& select) {
  sqlite3_stmt* st = rawPrepare(db, select);
  Rows rows;
  while (sqlite3_step(st) == SQLITE_ROW) {
    Row row(static_cast<std::size_t>(sqlite3_column_count(st)));
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
      Cell& c = row[static_cast<std::size_t>(i)];
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: c.kind = Cell::Integer, c.integer = sqlite3_column_int64(st, i); break;
        case SQLITE_FLOAT: c.kind = Cell::Real, c.real = sqlite3_column_double(st, i); break;
        case SQLITE_TEXT:
          c.kind = Cell::Text;
          c.bytes.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
          break;
        case SQLITE_BLOB:
          c.kind = Cell::Bytes;
          c.bytes.assign(static_cast<const char*>(sqlite3_column_blob(st, i)), static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
          break;
        default: break;
      }
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(st);
  return rows;
}

// The cells of `row` as parameters 1..n, bound where they lie.
inline void bindRow(sqlite3_stmt* st, const Row& row) {
  for (int i = 0; i < static_cast<int>(row.size()); ++i) {
    const Cell& c = row[static_cast<std::size_t>(i)];
    switch (c.kind) {
      case Cell::Integer: sqlite3_bind_int64(st, i + 1, c.integer); break;
      case Cell::Real: sqlite3_bind_double(st, i + 1, c.real); break;
      case Cell::Text: sqlite3_bind_text(st, i + 1, c.bytes.data(), static_cast<int>(c.bytes.size()), SQLITE_STATIC); break;
      case Cell::Bytes: sqlite3_bind_blob(st, i + 1, c.bytes.data(), static_cast<int>(c.bytes.size()), SQLITE_STATIC); break;
      case Cell::Null: sqlite3_bind_null(st, i + 1); break;
    }
  }
}

// ---- libpq ----

inline void rawRun(PGconn* db, const std::string& sql) {
  PGresult* r = PQexec(db, sql.c_str());
  bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
  std::string message = ok ? "" : PQresultErrorMessage(r);
  PQclear(r);
  if (!ok) throw std::runtime_error(sql + ": " + message);
}

inline PGconn* openRawPostgres(const std::string& conninfo) {
  PGconn* db = PQconnectdb(conninfo.c_str());
  if (PQstatus(db) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(db));
  return db;
}

inline void rawPrepare(PGconn* db, const char* name, const std::string& sql, int parameters) {
  PGresult* r = PQprepare(db, name, sql.c_str(), parameters, nullptr);
  bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  std::string message = ok ? "" : PQresultErrorMessage(r);
  PQclear(r);
  if (!ok) throw std::runtime_error(sql + ": " + message);
}

// Rows in the server's text form: a number as its text, bytes as their hex text, which is also
// what a text parameter takes back.
inline Rows postgresRows(PGconn* db, const std::string& select) {
  PGresult* r = PQexec(db, select.c_str());
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    std::string message = PQresultErrorMessage(r);
    PQclear(r);
    throw std::runtime_error(select + ": " + message);
  }
  Rows rows(static_cast<std::size_t>(PQntuples(r)));
  for (int i = 0; i < PQntuples(r); ++i)
    for (int j = 0; j < PQnfields(r); ++j) {
      Cell c;
      if (!PQgetisnull(r, i, j)) c.kind = Cell::Text, c.bytes.assign(PQgetvalue(r, i, j), static_cast<std::size_t>(PQgetlength(r, i, j)));
      rows[static_cast<std::size_t>(i)].push_back(std::move(c));
    }
  PQclear(r);
  return rows;
}

// Pointers to the cells' texts, for PQexecPrepared / PQsendQueryPrepared.
struct TextParameters {
  std::vector<const char*> values;
  void point(const Row& row) {
    values.resize(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) values[i] = row[i].kind == Cell::Null ? nullptr : row[i].bytes.c_str();
  }
};

// Prepared statements, each run for every row of its own, one after the other.
struct PipelinedRows {
  const char* statement;
  const Rows* rows;
};

// Statements run for their rows in pipeline mode, in one transaction: the client sends while the
// server works and reads the results as they come, with no wait per row.
inline void pipelinedInserts(PGconn* db, const std::vector<PipelinedRows>& batches) {
  rawRun(db, "BEGIN");
  if (!PQenterPipelineMode(db)) throw std::runtime_error(PQerrorMessage(db));
  TextParameters p;
  std::size_t sent = 0, taken = 0;
  auto take = [&] {
    while (PGresult* r = PQgetResult(db)) {
      ExecStatusType s = PQresultStatus(r);
      std::string message = PQresultErrorMessage(r);
      PQclear(r);
      if (s == PGRES_PIPELINE_SYNC) return;
      if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) throw std::runtime_error(message);
    }
    ++taken;
  };
  // At most two thousand rows in flight, so that neither side waits on a full socket.
  constexpr std::size_t kInFlight = 1000;
  for (const PipelinedRows& batch : batches)
    for (const Row& row : *batch.rows) {
      p.point(row);
      if (!PQsendQueryPrepared(db, batch.statement, static_cast<int>(row.size()), p.values.data(), nullptr, nullptr, 0))
        throw std::runtime_error(PQerrorMessage(db));
      if (++sent - taken >= 2 * kInFlight) {
        PQsendFlushRequest(db);
        PQflush(db);
        while (sent - taken > kInFlight) take();
      }
    }
  PQpipelineSync(db);
  while (taken < sent) take();
  PGresult* sync = PQgetResult(db);  // the sync's own
  PQclear(sync);
  PQexitPipelineMode(db);
  rawRun(db, "COMMIT");
}

inline void pipelinedInserts(PGconn* db, const char* statement, const Rows& rows) { pipelinedInserts(db, {{statement, &rows}}); }

// Rows of a table without their row id, with the names of their columns: what a plain loop
// writes again. `where` selects and orders them ("WHERE ... ORDER BY ...").
struct TableRows {
  std::string table;
  std::vector<std::string> columns;
  Rows rows;
  std::string insert() const {
    std::string names, marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      names += (i ? ", " : "") + columns[i];
      marks += (i ? ", $" : "$") + std::to_string(i + 1);
    }
    return "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
  }
};

inline std::string columnsOf(sqlite3* db, const std::string& table) {
  sqlite3_stmt* st = rawPrepare(db, "SELECT name FROM pragma_table_info('" + table + "') WHERE name <> '_rid' ORDER BY cid");
  std::string out;
  while (sqlite3_step(st) == SQLITE_ROW)
    out += (out.empty() ? "" : ", ") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return out;
}

inline std::string columnsOf(PGconn* db, const std::string& table) {
  Rows names = postgresRows(db, "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                                "AND table_name = lower('" + table + "') AND column_name <> '_rid' ORDER BY ordinal_position");
  std::string out;
  for (const Row& r : names) out += (out.empty() ? "" : ", ") + r[0].bytes;
  return out;
}

template <typename Db>
TableRows tableRows(Db* db, const std::string& table, const std::string& where) {
  TableRows t;
  t.table = table;
  std::string columns = columnsOf(db, table);
  for (std::size_t start = 0; start < columns.size();) {
    std::size_t end = columns.find(", ", start);
    t.columns.push_back(columns.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? columns.size() : end + 2;
  }
  std::string select = "SELECT " + columns + " FROM " + table + " " + where;
  if constexpr (std::is_same_v<Db, sqlite3>) t.rows = sqliteRows(db, select);
  else t.rows = postgresRows(db, select);
  return t;
}

// Plain writes on either database through its own interface: statements prepared once, rows
// bound where they lie (sqlite3) or sent as text (libpq), one round trip a row unless pipelined.
class PlainDatabase {
 public:
  PlainDatabase(const std::string& location, bool postgres)
      : lite_(postgres ? nullptr : openRawSqlite(location)), pg_(postgres ? openRawPostgres(location) : nullptr) {}
  ~PlainDatabase() {
    for (sqlite3_stmt* st : statements_) sqlite3_finalize(st);
    if (lite_) sqlite3_close(lite_);
    if (pg_) PQfinish(pg_);
  }
  PlainDatabase(const PlainDatabase&) = delete;
  PlainDatabase& operator=(const PlainDatabase&) = delete;

  bool postgres() const { return pg_ != nullptr; }
  void run(const std::string& sql) { lite_ ? rawRun(lite_, sql) : rawRun(pg_, sql); }
  void begin() { run(lite_ ? "BEGIN IMMEDIATE" : "BEGIN"); }
  void commit() { run("COMMIT"); }
  std::string columns(const std::string& table) { return lite_ ? columnsOf(lite_, table) : columnsOf(pg_, table); }
  TableRows rows(const std::string& table, const std::string& where) {
    return lite_ ? tableRows(lite_, table, where) : tableRows(pg_, table, where);
  }
  // Rows of any query, as the comparison takes them.
  Rows select(const std::string& sql) { return lite_ ? sqliteRows(lite_, sql) : postgresRows(pg_, sql); }

  // A statement with `parameters` parameters written $1..$n; its number for write().
  int prepare(const std::string& sql, int parameters) {
    int id = static_cast<int>(names_.size());
    names_.push_back("plain" + std::to_string(id));
    if (lite_) statements_.push_back(rawPrepare(lite_, sql));
    else rawPrepare(pg_, names_.back().c_str(), sql, parameters);
    return id;
  }
  int prepareInsert(const TableRows& t) { return prepare(t.insert(), static_cast<int>(t.columns.size())); }

  // Runs statement `id` with the cells of `row` as its parameters.
  void write(int id, const Row& row) {
    if (lite_) {
      sqlite3_stmt* st = statements_[static_cast<std::size_t>(id)];
      bindRow(st, row);
      return rawStep(lite_, st);
    }
    text_.point(row);
    PGresult* r = PQexecPrepared(pg_, names_[static_cast<std::size_t>(id)].c_str(), static_cast<int>(row.size()),
                                 text_.values.data(), nullptr, nullptr, 0);
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok) throw std::runtime_error(PQerrorMessage(pg_));
  }
  // The same for every row, in one transaction of libpq's pipeline mode.
  void writePipelined(int id, const Rows& rows) { writePipelined({{id, &rows}}); }
  // Statements `id` for their rows, one after the other, in one transaction of the pipeline mode.
  void writePipelined(const std::vector<std::pair<int, const Rows*>>& batches) {
    std::vector<PipelinedRows> named;
    for (const auto& [id, rows] : batches) named.push_back({names_[static_cast<std::size_t>(id)].c_str(), rows});
    pipelinedInserts(pg_, named);
  }

 private:
  sqlite3* lite_;
  PGconn* pg_;
  std::vector<sqlite3_stmt*> statements_;
  std::vector<std::string> names_;
  TextParameters text_;
};

inline void requireSameRows(const Rows& managed, const Rows& raw, const std::string& what) {
  if (managed.size() != raw.size())
    throw std::runtime_error(what + ": " + std::to_string(managed.size()) + " rows against " + std::to_string(raw.size()) +
                             " of the plain loop");
  auto shown = [](const Cell& c) {
    return c.kind == Cell::Integer ? std::to_string(c.integer) : c.kind == Cell::Real ? std::to_string(c.real) : c.bytes;
  };
  for (std::size_t i = 0; i < raw.size(); ++i)
    for (std::size_t j = 0; j < raw[i].size(); ++j)
      if (j >= managed[i].size() || managed[i][j] != raw[i][j])
        throw std::runtime_error(what + ": row " + std::to_string(i) + ", column " + std::to_string(j) + ": \"" +
                                 (j < managed[i].size() ? shown(managed[i][j]) : "") + "\" where the plain loop has \"" +
                                 shown(raw[i][j]) + "\"");
}

// ---- runs in turns ----

struct Spread {
  double median = 0, min = 0, max = 0;
};

inline Spread spreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

inline int repetitions() {
  const char* r = std::getenv("QT1CV_BENCH_REPS");
  return r ? std::max(1, std::atoi(r)) : 5;
}

inline double loadNow() {
  double load[1] = {0};
  getloadavg(load, 1);
  return load[0];
}

using Clock = std::chrono::steady_clock;

// Each function runs once and returns the seconds its timed part took.
using TimedRun = std::function<double()>;

// Pairs of runs, the module's way and the plain way, which goes first changing every pair, so
// that the machine's ups and downs fall on both. "ratio" is the plain loop's time over the
// module's (1 is as fast as the database allows), its median and spread over the pairs; the
// times are in milliseconds; "load" is the machine's load average when the pairs began.
inline void interleaved(benchmark::State& state, const TimedRun& managed, const TimedRun& raw, const char* unit = "ms",
                        double scale = 1e3) {
  for (auto _ : state) {
    double load = loadNow();
    std::vector<double> m, r, ratio;
    for (int i = 0; i < repetitions(); ++i) {
      double a, b;
      if (i % 2 == 0) a = raw(), b = managed();
      else b = managed(), a = raw();
      r.push_back(a);
      m.push_back(b);
      ratio.push_back(a / b);
      state.SetIterationTime(a + b);
    }
    Spread sm = spreadOf(m), sr = spreadOf(r), sq = spreadOf(ratio);
    std::string u(unit);
    state.counters["ratio"] = sq.median;
    state.counters["ratio_min"] = sq.min;
    state.counters["ratio_max"] = sq.max;
    state.counters["module_" + u] = sm.median * scale;
    state.counters["module_min"] = sm.min * scale;
    state.counters["module_max"] = sm.max * scale;
    state.counters["plain_" + u] = sr.median * scale;
    state.counters["plain_min"] = sr.min * scale;
    state.counters["plain_max"] = sr.max * scale;
    state.counters["load"] = load;
  }
}

template <typename Body>
double timed(Body body) {
  auto start = Clock::now();
  body();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace qt1cv::bench
