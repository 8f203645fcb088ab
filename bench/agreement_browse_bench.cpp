// The agreement browse pages through the database by key, so opening it and locating an
// agreement should cost about the same on 100,000 agreements as on 1,000, on either database.
// The browse runs as a user meets it: on a procedure thread of its own, with the test display
// answering (the window waited for, the locator typed into, "Salir" pressed).
//
//   bench_agreement_browse_bench
// compares, per database (0 SQLite, 1 PostgreSQL), BM_AgreementBrowseOpen/<db>/1000 with
// .../<db>/100000, and the same for the two locators.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "module/agreements/agreements.h"
#include "module_bench_support.h"
#include "platform/datamodule/files.h"
#include "runtime/core/date.h"
#include "runtime/data/database.h"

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

void useDatabase(int db, long rows) { bench::useDatabase("agreement", db, rows, fill); }

void BM_AgreementBrowseOpen(benchmark::State& state) {
  useDatabase(static_cast<int>(state.range(0)), state.range(1));
  bench::RepeatedWindow browse(BrwCNV, kCaption);
  for (auto _ : state) browse.reopen();
}

void locate(benchmark::State& state, int tab, const std::string& entry, std::string (*value)(long, long)) {
  long rows = state.range(1);
  useDatabase(static_cast<int>(state.range(0)), rows);
  auto run = bench::ui().start(BrwCNV);
  auto w = bench::ui().waitWindow(kCaption);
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
