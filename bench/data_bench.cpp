// The data runtime's costs: adding rows through the file manager against a raw prepared-statement
// loop, and fetch by key and set-and-next on tables of 1,000 and 1,000,000 rows, on both databases.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>

#include "runtime/data/database.h"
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

void BM_FileManagerAdd(benchmark::State& state, bool postgres) {
  const long rows = state.range(0);
  long next = 0;
  useDatabase(postgres, "add");
  for (auto _ : state) {
    addRows(next, next + rows);
    next += rows;
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

// The same rows through a bare sqlite3 prepared INSERT, for the ratio.
void BM_RawSqliteAdd(benchmark::State& state) {
  const long rows = state.range(0);
  auto path = benchFolder() / "raw.db";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  const FileLayout& l = benchLayout();
  std::string cols, params, create = "CREATE TABLE IF NOT EXISTS BNC (_rid INTEGER PRIMARY KEY";
  for (const auto& f : l.fields) {
    cols += (cols.empty() ? "" : ", ") + f.name;
    params += params.empty() ? "?" : ", ?";
    create += ", " + f.name + " " + Database::columnType(f, Dialect::SQLite);
  }
  sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE UNIQUE INDEX IF NOT EXISTS BNC_BNCKEY ON BNC (CODE)", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, ("INSERT INTO BNC (" + cols + ") VALUES (" + params + ")").c_str(), -1, &st, nullptr);
  BNCRecord r;
  long next = 0;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (long i = next; i < next + rows; ++i) {
      fill(r, i);
      for (int c = 0; c < static_cast<int>(l.fields.size()); ++c) {
        Value v = r.value(c);
        if (auto s = std::get_if<std::string>(&v)) sqlite3_bind_text(st, c + 1, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        else if (auto n = std::get_if<std::int64_t>(&v)) sqlite3_bind_int64(st, c + 1, *n);
        else if (auto d = std::get_if<double>(&v)) sqlite3_bind_double(st, c + 1, *d);
        else if (auto b = std::get_if<Blob>(&v)) sqlite3_bind_blob(st, c + 1, b->bytes.data(), static_cast<int>(b->bytes.size()), SQLITE_TRANSIENT);
      }
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    next += rows;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * rows);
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

void BM_FetchByKey(benchmark::State& state, bool postgres) {
  const long rows = state.range(0);
  useFilledTable(postgres, rows);
  BNCRecord r;
  FileManager f(r);
  f.open();
  std::mt19937 random(7);
  for (auto _ : state) {
    r.CODE = codeOf(static_cast<long>(random() % rows));
    if (f.tryFetch(r.BNCKEY) != Level::Benign) state.SkipWithError("missing row");
  }
  f.close();
  state.SetItemsProcessed(state.iterations());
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

BENCHMARK(BM_RawSqliteAdd)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FileManagerAdd, sqlite, false)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FetchByKey, sqlite, false)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetAndNext, sqlite, false)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FileManagerAdd, postgres, true)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FetchByKey, postgres, true)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetAndNext, postgres, true)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
