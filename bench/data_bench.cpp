// The data runtime's costs: adding rows through the file manager against a plain prepared-statement
// loop on the database's own C interface (BM_AddVersusRaw reports the ratio and checks that both
// wrote the same rows), fetch by key and set-and-next
// on tables of 1,000 and 1,000,000 rows, and reads of the wide agreement record (32,302 bytes,
// BM_FetchWide), on both databases.
//
//   bench_data_bench --benchmark_filter=AddVersusRaw
// prints the median "ratio" of interleaved pairs (five unless QT1CV_BENCH_REPS says more), with
// its spread, for SQLite and PostgreSQL.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>

#include "runtime/data/database.h"
#include "platform/datamodule/files/cnv.h"
#include "runtime/data/file_manager.h"
#include "raw_baseline.h"
#include "support/pg_cluster.h"

namespace qt1cv {
namespace {

const FileLayout& benchLayout() {
  static const FileLayout layout = LayoutBuilder("BNC")
                                       .cstring("CODE", 21)
                                       .cstring("NAME", 101)
                                       .cstring("TEXT1", 101)
                                       .cstring("TEXT2", 101)
                                       .longInt("L1")
                                       .longInt("L2")
                                       .longInt("L3")
                                       .longInt("L4")
                                       .real("R1")
                                       .real("R2")
                                       .real("R3")
                                       .real("R4")
                                       .real("R5")
                                       .date("D1")
                                       .date("D2")
                                       .reserved("RES", 12)
                                       .key("BNCKEY", {"CODE"})
                                       .build(400);
  return layout;
}

struct BNCRecord : Record {
  BNCRecord() : Record(benchLayout()) {}
  Field CODE{*this, "CODE"};
  Field NAME{*this, "NAME"};
  Field TEXT1{*this, "TEXT1"};
  Field L1{*this, "L1"};
  Field R1{*this, "R1"};
  Field D1{*this, "D1"};
  Key BNCKEY{*this, "BNCKEY"};
};

std::string codeOf(long i) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "K%09ld", i);
  return buf;
}

// The texts of row i, made the same way for the file manager and for the plain loops.
struct RowTexts {
  char code[24];
  char name[64];
  int codeLength, nameLength;
  static constexpr const char* kText1 = "Texto libre del registro";
  explicit RowTexts(long i)
      : codeLength(std::snprintf(code, sizeof code, "K%09ld", i)),
        nameLength(std::snprintf(name, sizeof name, "Convenio de prueba numero %ld", i)) {}
};
double r1Of(long i) { return static_cast<double>(i) * 1.5; }
long d1Of(long i) { return 80000L + i % 1000; }

void fill(BNCRecord& r, long i) {
  RowTexts t(i);
  r.clear();
  r.CODE = std::string_view(t.code, static_cast<std::size_t>(t.codeLength));
  r.NAME = std::string_view(t.name, static_cast<std::size_t>(t.nameLength));
  r.TEXT1 = RowTexts::kText1;
  r.L1 = i;
  r.R1 = r1Of(i);
  r.D1 = d1Of(i);
}

std::filesystem::path benchFolder() {
  static std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("qt1cv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::map<std::string, std::string>& madeDatabases() {
  static std::map<std::string, std::string> made;
  return made;
}

std::string useDatabase(bool postgres, const std::string& name) {
  auto& made = madeDatabases();
  std::string id = (postgres ? "pg:" : "lite:") + name;
  if (!made.count(id))
    made[id] = postgres ? PgCluster::shared().freshDatabase() : (benchFolder() / (name + ".db")).string();
  Database::configure({postgres ? DatabaseConfig::Kind::PostgreSQL : DatabaseConfig::Kind::SQLite, made[id]});
  return made[id];
}

[[gnu::noinline]] void addRows(long from, long to) {
  BNCRecord r;
  FileManager f(r);
  f.open();
  Transaction tx;
  for (long i = from; i < to; ++i) {
    fill(r, i);
    f.insert();
  }
  tx.commit();
  f.close();
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Every timed add starts on an empty table, so that each run adds the same rows to the same index.
const char* emptyTable(bool postgres) { return postgres ? "TRUNCATE BNC" : "DELETE FROM BNC"; }

// Seconds to add `rows` rows through the file manager, in one transaction, to the emptied table.
[[gnu::noinline]] double fileManagerAdd(bool postgres, long rows) {
  useDatabase(postgres, "add");
  BNCRecord r;
  FileManager f(r);
  f.open();
  Database::connection().execute(emptyTable(postgres));
  auto start = Clock::now();
  addRows(0, rows);
  double seconds = secondsSince(start);
  f.close();
  return seconds;
}

// The table as the data runtime makes it: the row id, every field's column, the key's index.
std::string createTable(Dialect dialect) {
  std::string create = std::string("CREATE TABLE BNC (_rid ") + (dialect == Dialect::SQLite ? "INTEGER" : "BIGSERIAL") +
                       " PRIMARY KEY";
  for (const auto& f : benchLayout().fields) create += ", " + f.name + " " + Database::columnType(f, dialect);
  return create + ")";
}
const char* kCreateIndex = "CREATE UNIQUE INDEX BNC_BNCKEY ON BNC (CODE)";
const char* kInsert =
    "INSERT INTO BNC (CODE, NAME, TEXT1, TEXT2, L1, L2, L3, L4, R1, R2, R3, R4, R5, D1, D2, RES) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16)";
const char* kEveryColumn =
    "SELECT CODE, NAME, TEXT1, TEXT2, L1, L2, L3, L4, R1, R2, R3, R4, R5, D1, D2, RES FROM BNC ORDER BY CODE";

// The same rows through a bare sqlite3 prepared INSERT in one transaction, on a connection set up
// as the driver sets up its own: each row's values bound as they are made, the untouched fields
// as the cleared record holds them (empty texts, zeros, the reserved bytes all zero).
class RawSqlite {
 public:
  RawSqlite() : db_(bench::openRawSqlite((benchFolder() / "raw.db").string())) {
    bench::rawRun(db_, "DROP TABLE IF EXISTS BNC");
    bench::rawRun(db_, createTable(Dialect::SQLite));
    bench::rawRun(db_, kCreateIndex);
    st_ = bench::rawPrepare(db_, kInsert);
  }
  ~RawSqlite() {
    sqlite3_finalize(st_);
    sqlite3_close(db_);
  }
  double add(long rows) {
    bench::rawRun(db_, emptyTable(false));
    auto start = Clock::now();
    write(rows);
    return secondsSince(start);
  }
  [[gnu::noinline]] void write(long rows) {
    static const unsigned char reserved[12] = {};
    bench::rawRun(db_, "BEGIN IMMEDIATE");
    for (long i = 0; i < rows; ++i) {
      RowTexts t(i);
      sqlite3_bind_text(st_, 1, t.code, t.codeLength, SQLITE_STATIC);
      sqlite3_bind_text(st_, 2, t.name, t.nameLength, SQLITE_STATIC);
      sqlite3_bind_text(st_, 3, RowTexts::kText1, -1, SQLITE_STATIC);
      sqlite3_bind_text(st_, 4, "", 0, SQLITE_STATIC);
      sqlite3_bind_int64(st_, 5, i);
      for (int c = 6; c <= 8; ++c) sqlite3_bind_int64(st_, c, 0);
      sqlite3_bind_double(st_, 9, r1Of(i));
      for (int c = 10; c <= 13; ++c) sqlite3_bind_double(st_, c, 0);
      sqlite3_bind_int64(st_, 14, d1Of(i));
      sqlite3_bind_int64(st_, 15, 0);
      sqlite3_bind_blob(st_, 16, reserved, sizeof reserved, SQLITE_STATIC);
      bench::rawStep(db_, st_);
    }
    bench::rawRun(db_, "COMMIT");
  }
  bench::Rows rows() { return bench::sqliteRows(db_, kEveryColumn); }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* st_ = nullptr;
};

// The same rows through a bare libpq prepared INSERT in one transaction, one round trip a row as
// the file manager makes: values as their text, the reserved bytes in binary.
class RawPostgres {
 public:
  // `skipping`: the file manager's own statement inside a transaction, which skips a duplicate of
  // the file's one unique key.
  explicit RawPostgres(bool skipping = false) : db_(bench::openRawPostgres(PgCluster::shared().freshDatabase())) {
    bench::rawRun(db_, createTable(Dialect::PostgreSQL));
    bench::rawRun(db_, kCreateIndex);
    bench::rawPrepare(db_, "add", std::string(kInsert) + (skipping ? " ON CONFLICT (CODE) DO NOTHING" : ""), 16);
  }
  ~RawPostgres() { PQfinish(db_); }
  [[gnu::noinline]] double add(long rows) {
    bench::rawRun(db_, emptyTable(true));
    static const char reserved[12] = {};
    const char* values[16] = {nullptr, nullptr, RowTexts::kText1, "", nullptr, "0", "0", "0", nullptr, "0", "0", "0", "0",
                              nullptr, "0", reserved};
    int lengths[16] = {}, formats[16] = {};
    lengths[15] = sizeof reserved, formats[15] = 1;
    char l1[24], r1[32], d1[24];
    values[4] = l1, values[8] = r1, values[13] = d1;
    auto start = Clock::now();
    bench::rawRun(db_, "BEGIN");
    for (long i = 0; i < rows; ++i) {
      RowTexts t(i);
      values[0] = t.code, values[1] = t.name;
      std::snprintf(l1, sizeof l1, "%ld", i);
      std::snprintf(r1, sizeof r1, "%.17g", r1Of(i));
      std::snprintf(d1, sizeof d1, "%ld", d1Of(i));
      PGresult* res = PQexecPrepared(db_, "add", 16, values, lengths, formats, 0);
      if (PQresultStatus(res) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(db_));
      PQclear(res);
    }
    bench::rawRun(db_, "COMMIT");
    return secondsSince(start);
  }
  bench::Rows rows() { return bench::postgresRows(db_, kEveryColumn); }

 private:
  PGconn* db_;
};

// The rows the file manager left, read back as the plain loop's are.
bench::Rows managedRows(bool postgres) {
  std::string where = useDatabase(postgres, "add");
  if (postgres) {
    PGconn* db = bench::openRawPostgres(where);
    bench::Rows rows = bench::postgresRows(db, kEveryColumn);
    PQfinish(db);
    return rows;
  }
  sqlite3* db = bench::openRawSqlite(where);
  bench::Rows rows = bench::sqliteRows(db, kEveryColumn);
  sqlite3_close(db);
  return rows;
}

// One add of `rows` rows a run, timed by hand: the emptying of the table stays out.
template <typename Add>
void timedAdds(benchmark::State& state, Add add) {
  const long rows = state.range(0);
  for (auto _ : state) state.SetIterationTime(add(rows));
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_FileManagerAdd(benchmark::State& state, bool postgres) {
  timedAdds(state, [&](long rows) { return fileManagerAdd(postgres, rows); });
}

void BM_RawSqliteAdd(benchmark::State& state) {
  RawSqlite raw;
  timedAdds(state, [&](long rows) { return raw.add(rows); });
}

void BM_RawPostgresAdd(benchmark::State& state) {
  RawPostgres raw;
  timedAdds(state, [&](long rows) { return raw.add(rows); });
}

// The ratio itself: pairs of adds, the file manager's and the plain loop's, in turns (see
// raw_baseline.h); after the pairs both tables are compared row for row.
// On PostgreSQL the plain loop sends a plain INSERT, or with `sameStatement` the file manager's.
void BM_AddVersusRaw(benchmark::State& state, bool postgres, bool sameStatement = false) {
  const long rows = state.range(0);
  std::unique_ptr<RawSqlite> lite;
  std::unique_ptr<RawPostgres> pg;
  if (postgres) pg = std::make_unique<RawPostgres>(sameStatement);
  else lite = std::make_unique<RawSqlite>();
  bench::interleaved(
      state, [&] { return fileManagerAdd(postgres, rows); }, [&] { return postgres ? pg->add(rows) : lite->add(rows); });
  bench::requireSameRows(managedRows(postgres), postgres ? pg->rows() : lite->rows(), "BNC");
  state.counters["rows"] = static_cast<double>(rows);
}

// A table of `rows` rows, made once per database and size.
void useFilledTable(bool postgres, long rows) {
  static std::map<std::string, bool> filled;
  std::string name = "filled" + std::to_string(rows);
  useDatabase(postgres, name);
  std::string id = (postgres ? "pg:" : "lite:") + name;
  if (filled[id]) return;
  for (long from = 0; from < rows; from += 100000) addRows(from, std::min(rows, from + 100000));
  filled[id] = true;
}

// Reads of random codes of a table of `rows` rows, one a run.
void fetchAtRandom(benchmark::State& state, FileManager& f, Field& code, const Key& key, long rows, unsigned seed) {
  std::mt19937 random(seed);
  for (auto _ : state) {
    code = codeOf(static_cast<long>(random() % static_cast<unsigned long>(rows)));
    if (f.tryFetch(key) != Level::Benign) state.SkipWithError("missing row");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FetchByKey(benchmark::State& state, bool postgres) {
  const long rows = state.range(0);
  useFilledTable(postgres, rows);
  BNCRecord r;
  FileManager f(r);
  f.open();
  fetchAtRandom(state, f, r.CODE, r.BNCKEY, rows, 7);
  f.close();
}

void BM_SetAndNext(benchmark::State& state, bool postgres) {
  const long rows = state.range(0);
  useFilledTable(postgres, rows);
  BNCRecord r;
  FileManager f(r);
  f.open();
  std::mt19937 random(11);
  for (auto _ : state) {
    r.CODE = codeOf(static_cast<long>(random() % (rows - 100)));
    f.setFrom(r.BNCKEY);
    for (int i = 0; i < 50; ++i) f.next();
  }
  f.close();
  state.SetItemsProcessed(state.iterations() * 50);
}

// 1,000 agreements with texts of the lengths the forms leave (notes of a few hundred characters),
// read by key: each read fills every field of the 32,302-byte buffer.
void BM_FetchWide(benchmark::State& state, bool postgres) {
  const long rows = 1000;
  useDatabase(postgres, "wide");
  CNVRecord r;
  FileManager f(r);
  f.open();
  if (f.records() == 0) {
    Transaction tx;
    for (long i = 0; i < rows; ++i) {
      r.clear();
      r.CONVENIO = codeOf(i);
      r.DESCRIPCION = "Convenio de facturación número " + std::to_string(i);
      r.OBSERVACIONES = std::string(300, 'x') + " fin de las observaciones";
      r.INTERVENTOR = "Interventor del convenio";
      r.DIRECCIONENVIO = "Calle 10 # 20-30, Bogotá";
      r.CUPO = 1000.0 * static_cast<double>(i);
      r.FCTPLAZO = 30L;
      f.insert();
    }
    tx.commit();
  }
  fetchAtRandom(state, f, r.CONVENIO, r.CNVLLAVE, rows, 13);
  f.close();
}

BENCHMARK(BM_RawSqliteAdd)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FileManagerAdd, sqlite, false)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddVersusRaw, sqlite, false)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FetchByKey, sqlite, false)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetAndNext, sqlite, false)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FetchWide, sqlite, false)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPostgresAdd)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FileManagerAdd, postgres, true)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddVersusRaw, postgres, true)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddVersusRaw, postgres_same_statement, true, true)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FetchByKey, postgres, true)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetAndNext, postgres, true)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FetchWide, postgres, true)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
