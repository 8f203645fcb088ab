// The agreement browse pages through the database by key, so opening it and locating an
// agreement should cost about the same on 100,000 agreements as on 1,000, on either database.
// The browse runs as a user meets it: on a procedure thread of its own, with the test display
// answering (the window waited for, the locator typed into, "Salir" pressed).
//
//   bench_agreement_browse_bench
// compares, per database (0 SQLite, 1 PostgreSQL), BM_AgreementBrowseOpen/<db>/1000 with
// .../<db>/100000, and the same for the two locators.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "module/agreements/agreements.h"
#include "platform/datamodule/files.h"
#include "platform/framework/krf.h"
#include "runtime/core/date.h"
#include "runtime/data/database.h"
#include "runtime/ui/test_display.h"
#include "support/pg_cluster.h"

namespace qt1cv {
namespace {

constexpr const char* kCaption = "Convenios de Facturacion";

std::string code(long i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "K%07ld", i);
  return buf;
}

// Descriptions in another order than the codes, with repeats, so that both keys are exercised.
std::string description(long i, long rows) { return "Convenio " + std::to_string((i * 7919) % (rows / 2 + 1)); }

void fill(long rows) {
  Access.CNV.open();
  Transaction tx;
  for (long i = 0; i < rows; ++i) {
    CNV.clear();
    CNV.CONVENIO = code(i);
    CNV.DESCRIPCION = description(i, rows);
    CNV.FECHA_INI = makeDate(1, 1, 2024);
    CNV.FECHA_FIN = openEndDate();
    CNV.ESTADO = "C";
    Access.CNV.insert();
  }
  tx.commit();
  Access.CNV.close();
}

// The database of `rows` agreements on driver `db`, made once per process and signed on to.
void useDatabase(int db, long rows) {
  static std::map<std::pair<int, long>, DatabaseConfig> made;
  auto key = std::pair{db, rows};
  auto it = made.find(key);
  bool fresh = it == made.end();
  DatabaseConfig config;
  if (!fresh) {
    config = it->second;
  } else if (db == 0) {
    auto path = std::filesystem::temp_directory_path() / ("qt1cv-agreement-bench-" + std::to_string(rows) + ".sqlite");
    std::filesystem::remove(path);
    config = {DatabaseConfig::Kind::SQLite, path.string()};
  } else {
    config = {DatabaseConfig::Kind::PostgreSQL, PgCluster::shared().freshDatabase()};
  }
  Database::configure(config);
  krf::SignOn s = krf::signOn();
  if (!s.accepted) throw std::runtime_error(s.message);
  krf::installFrameworkServices();
  if (fresh) {
    fill(rows);
    made[key] = config;
  }
}

TestDisplay& ui() {
  static TestDisplay display(std::chrono::seconds(60));
  return display;
}

// The browse opened again and again on one procedure thread: each reopening closes the window
// shown and waits for the next one to show its first page.
class RepeatedBrowse {
 public:
  RepeatedBrowse()
      : stop_(std::make_shared<std::atomic<bool>>(false)),
        run_(ui().start([stop = stop_] {
          while (!*stop) BrwCNV();
        })),
        window_(ui().waitWindow(kCaption)) {}
  ~RepeatedBrowse() {
    *stop_ = true;
    window_.press("?Close");
    run_.join();
  }
  void reopen() {
    window_.press("?Close");
    window_ = ui().waitWindow(kCaption);
  }

 private:
  std::shared_ptr<std::atomic<bool>> stop_;
  TestDisplay::Run run_;
  WindowDriver window_;
};

void BM_AgreementBrowseOpen(benchmark::State& state) {
  useDatabase(static_cast<int>(state.range(0)), state.range(1));
  RepeatedBrowse browse;
  for (auto _ : state) browse.reopen();
}

void locate(benchmark::State& state, int tab, const std::string& entry, std::string (*value)(long, long)) {
  long rows = state.range(1);
  useDatabase(static_cast<int>(state.range(0)), rows);
  auto run = ui().start(BrwCNV);
  auto w = ui().waitWindow(kCaption);
  w.selectTab("?CurrentTab", tab);
  long i = 0;
  for (auto _ : state) w.type(entry, value((i++ * 104729) % rows, rows));
  w.press("?Close");
  run.join();
}

void BM_AgreementBrowseLocateByCode(benchmark::State& state) {
  locate(state, 1, "?CNV:CONVENIO", [](long i, long) { return code(i); });
}

void BM_AgreementBrowseLocateByDescription(benchmark::State& state) {
  locate(state, 2, "?CNV:DESCRIPCION", description);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int db : {0, 1})
    for (long rows : {1000L, 100000L}) b->Args({db, rows});
  b->ArgNames({"db", "rows"})->UseRealTime()->Unit(benchmark::kMicrosecond);  // the browse runs on its own thread
}

BENCHMARK(BM_AgreementBrowseOpen)->Apply(sizes);
BENCHMARK(BM_AgreementBrowseLocateByCode)->Apply(sizes);
BENCHMARK(BM_AgreementBrowseLocateByDescription)->Apply(sizes);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
