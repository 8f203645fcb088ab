// The browse of every agreement's periods pages through the database by key, so opening it and
// locating a period should cost about the same on 1,000,000 periods as on 1,000, on either
// database, in either order (by agreement on tab 1, by period on tab 2).
//
//   bench_period_browse_bench
// compares, per database (0 SQLite, 1 PostgreSQL), BM_PeriodBrowseOpen/<db>/1000 with
// .../<db>/1000000, and the same for the two locators.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "module/calendars/calendars.h"
#include "module_bench_support.h"
#include "platform/datamodule/files.h"
#include "runtime/core/date.h"
#include "runtime/data/database.h"

namespace qt1cv {
namespace {

constexpr const char* kCaption = "Calendarios de Proceso";
constexpr long kPeriodsPerAgreement = 120;  // ten years of months
constexpr int kFirstYear = 2015;

std::string agreement(long a) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "K%07ld", a);
  return buf;
}

std::string twoCharacters(int n) { return n < 10 ? " " + std::to_string(n) : std::to_string(n); }

void fill(long rows) {
  Access.CNV.open();
  Access.CPV.open();
  Transaction tx;
  for (long i = 0; i < rows; ++i) {
    long a = i / kPeriodsPerAgreement;
    long k = i % kPeriodsPerAgreement;
    if (k == 0) {
      CNV.clear();
      CNV.CONVENIO = agreement(a);
      CNV.DESCRIPCION = "Convenio " + std::to_string(a);
      Access.CNV.insert();
    }
    int year = kFirstYear + static_cast<int>(k / 12);
    int month = static_cast<int>(k % 12) + 1;
    CPV.clear();
    CPV.CONVENIO = agreement(a);
    CPV.ANO = std::to_string(year);
    CPV.MES = twoCharacters(month);
    CPV.PERIODO = "01";
    CPV.DESCRIPCION = "Periodo " + std::to_string(month) + "/" + std::to_string(year);
    CPV.F_INI = makeDate(month, 1, year);
    CPV.F_FIN = makeDate(month, daysInMonth(month, year), year);
    Access.CPV.insert();
  }
  tx.commit();
  Access.CPV.close();
  Access.CNV.close();
}

void useDatabase(const benchmark::State& state) {
  bench::useDatabase("period", static_cast<int>(state.range(0)), state.range(1), fill);
}

void BM_PeriodBrowseOpen(benchmark::State& state) {
  useDatabase(state);
  bench::RepeatedWindow browse(BrwCPV, kCaption);
  for (auto _ : state) browse.reopen();
}

void locate(benchmark::State& state, int tab, const std::string& entry, std::string (*value)(long)) {
  useDatabase(state);
  long agreements = state.range(1) / kPeriodsPerAgreement;
  auto run = bench::ui().start(BrwCPV);
  auto w = bench::ui().waitWindow(kCaption);
  w.selectTab("?CurrentTab", tab);
  long i = 0;
  for (auto _ : state) w.type(entry, value((i++ * 104729) % agreements));
  w.press("?Close");
  run.join();
}

void BM_PeriodBrowseLocateByAgreement(benchmark::State& state) { locate(state, 1, "?CPV:CONVENIO", agreement); }

void BM_PeriodBrowseLocateByYear(benchmark::State& state) {
  locate(state, 2, "?CPV:ANO", [](long i) { return std::to_string(kFirstYear + i % 10); });
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int db : {0, 1})
    for (long rows : {1000L, 1000000L}) b->Args({db, rows});
  b->ArgNames({"db", "rows"})->UseRealTime()->Unit(benchmark::kMicrosecond);  // the browse runs on its own thread
}

BENCHMARK(BM_PeriodBrowseOpen)->Apply(sizes);
BENCHMARK(BM_PeriodBrowseLocateByAgreement)->Apply(sizes);
BENCHMARK(BM_PeriodBrowseLocateByYear)->Apply(sizes);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
