// The data runtime's costs: adding rows through the file manager against a raw prepared-statement
// loop of the driver library (BM_AddVersusRaw reports the ratio), fetch by key and set-and-next
// on tables of 1,000 and 1,000,000 rows, and reads of the wide agreement record (32,302 bytes,
// BM_FetchWide), on both databases.
//
//   bench_data_bench --benchmark_filter=AddVersusRaw
// prints the median "ratio" of five repetitions for SQLite and PostgreSQL.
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

void fill(BNCRecord& r, long i) {
  r.clear();
  r.CODE = codeOf(i);
  r.NAME = "Convenio de prueba numero " + std::to_string(i);
  r.TEXT1 = "Texto libre del registro";
  r.L1 = i;
  r.R1 = i * 1.5;
  r.D1 = 80000L + i % 1000;
}

std::filesystem::path benchFolder() {
  static std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("qt1cv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

void useDatabase(bool postgres, const std::string& name) {
  static std::map<std::string, std::string> made;
  std::string id = (postgres ? "pg:" : "lite:") + name;
  if (!made.count(id))
    made[id] = postgres ? PgCluster::shared().freshDatabase() : (benchFolder() / (name + ".db")).string();
  Database::configure({postgres ? DatabaseConfig::Kind::PostgreSQL : DatabaseConfig::Kind::SQLite, made[id]});
}

void addRows(long from, long to) {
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
double fileManagerAdd(bool postgres, long rows) {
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

// The same rows through a bare sqlite3 prepared INSERT in one transaction.
class RawSqlite {
 public:
  RawSqlite() {
    // As the driver opens and sets up its connections, so that the ratio shows the file manager's
    // own costs.
    sqlite3_open_v2((benchFolder() / "raw.db").c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-32768; PRAGMA mmap_size=268435456",
                 nullptr, nullptr, nullptr);
    const FileLayout& l = benchLayout();
    std::string cols, params, create = "CREATE TABLE IF NOT EXISTS BNC (_rid INTEGER PRIMARY KEY";
    for (const auto& f : l.fields) {
      cols += (cols.empty() ? "" : ", ") + f.name;
      params += params.empty() ? "?" : ", ?";
      create += ", " + f.name + " " + Database::columnType(f, Dialect::SQLite);
    }
    sqlite3_exec(db_, (create + ")").c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "CREATE UNIQUE INDEX IF NOT EXISTS BNC_BNCKEY ON BNC (CODE)", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, ("INSERT INTO BNC (" + cols + ") VALUES (" + params + ")").c_str(), -1, &st_, nullptr);
  }
  ~RawSqlite() {
    sqlite3_finalize(st_);
    sqlite3_close(db_);
  }
  double add(long rows) {
    sqlite3_exec(db_, emptyTable(false), nullptr, nullptr, nullptr);
    const FileLayout& l = benchLayout();
    BNCRecord r;
    auto start = Clock::now();
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    for (long i = 0; i < rows; ++i) {
      fill(r, i);
      for (int c = 0; c < static_cast<int>(l.fields.size()); ++c) {
        Value v = r.value(c);
        if (auto s = std::get_if<std::string>(&v)) sqlite3_bind_text(st_, c + 1, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        else if (auto n = std::get_if<std::int64_t>(&v)) sqlite3_bind_int64(st_, c + 1, *n);
        else if (auto d = std::get_if<double>(&v)) sqlite3_bind_double(st_, c + 1, *d);
        else if (auto b = std::get_if<Blob>(&v)) sqlite3_bind_blob(st_, c + 1, b->bytes.data(), static_cast<int>(b->bytes.size()), SQLITE_TRANSIENT);
      }
      if (sqlite3_step(st_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
      sqlite3_reset(st_);
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    return secondsSince(start);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* st_ = nullptr;
};

// The same rows through a bare libpq prepared INSERT in one transaction: the table as the data
// module makes it, values sent as text, the new row's id returned as the file manager takes it.
class RawPostgres {
 public:
  RawPostgres() : db_(PQconnectdb(PgCluster::shared().freshDatabase().c_str())) {
    const FileLayout& l = benchLayout();
    std::string cols, params, create = "CREATE TABLE BNC (_rid BIGSERIAL PRIMARY KEY";
    for (std::size_t i = 0; i < l.fields.size(); ++i) {
      cols += (i ? ", " : "") + l.fields[i].name;
      params += (i ? ", $" : "$") + std::to_string(i + 1);
      create += ", " + l.fields[i].name + " " + Database::columnType(l.fields[i], Dialect::PostgreSQL);
    }
    run(create + ")");
    run("CREATE UNIQUE INDEX BNC_BNCKEY ON BNC (CODE)");
    PQclear(PQprepare(db_, "add", ("INSERT INTO BNC (" + cols + ") VALUES (" + params + ") RETURNING _rid").c_str(),
                      static_cast<int>(l.fields.size()), nullptr));
  }
  ~RawPostgres() { PQfinish(db_); }
  double add(long rows) {
    run(emptyTable(true));
    const FileLayout& l = benchLayout();
    std::size_t n = l.fields.size();
    std::vector<std::string> texts(n);
    std::vector<const char*> values(n);
    std::vector<int> lengths(n), formats(n);
    BNCRecord r;
    auto start = Clock::now();
    run("BEGIN");
    for (long i = 0; i < rows; ++i) {
      fill(r, i);
      for (std::size_t c = 0; c < n; ++c) {
        Value v = r.value(static_cast<int>(c));
        if (auto b = std::get_if<Blob>(&v)) {
          texts[c].assign(b->bytes.begin(), b->bytes.end());
          formats[c] = 1;
        } else {
          texts[c] = valueToText(v);
        }
        values[c] = texts[c].c_str();
        lengths[c] = static_cast<int>(texts[c].size());
      }
      PGresult* res = PQexecPrepared(db_, "add", static_cast<int>(n), values.data(), lengths.data(), formats.data(), 0);
      if (PQresultStatus(res) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(db_));
      PQclear(res);
    }
    run("COMMIT");
    return secondsSince(start);
  }

 private:
  void run(const std::string& sql) { PQclear(PQexec(db_, sql.c_str())); }
  PGconn* db_;
};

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

// The ratio itself: each run adds the rows both ways, one right after the other, so that the
// machine's ups and downs fall on both; "ratio" is the file manager's speed over the raw loop's.
void BM_AddVersusRaw(benchmark::State& state, bool postgres) {
  const long rows = state.range(0);
  std::unique_ptr<RawSqlite> lite;
  std::unique_ptr<RawPostgres> pg;
  if (postgres) pg = std::make_unique<RawPostgres>();
  else lite = std::make_unique<RawSqlite>();
  double raw = 0, managed = 0;
  bool rawFirst = true;
  auto rawAdd = [&] { return postgres ? pg->add(rows) : lite->add(rows); };
  for (auto _ : state) {
    // Which goes first changes every run, so that neither always finds the caches as the other left them.
    double r = rawFirst ? rawAdd() : 0;
    double m = fileManagerAdd(postgres, rows);
    if (!rawFirst) r = rawAdd();
    rawFirst = !rawFirst;
    raw += r;
    managed += m;
    state.SetIterationTime(r + m);
  }
  state.counters["ratio"] = raw / managed;
  state.counters["raw_rows_per_s"] = static_cast<double>(state.iterations() * rows) / raw;
  state.counters["manager_rows_per_s"] = static_cast<double>(state.iterations() * rows) / managed;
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
BENCHMARK_CAPTURE(BM_AddVersusRaw, sqlite, false)->Arg(10000)->Iterations(20)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FetchByKey, sqlite, false)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetAndNext, sqlite, false)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FetchWide, sqlite, false)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPostgresAdd)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FileManagerAdd, postgres, true)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddVersusRaw, postgres, true)->Arg(10000)->Iterations(5)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FetchByKey, postgres, true)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetAndNext, postgres, true)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FetchWide, postgres, true)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
