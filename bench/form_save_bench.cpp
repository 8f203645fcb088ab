// What the check that a save writes over no other user's change costs: the stored record read
// again, locked, inside the save's transaction and compared with the one the form read.
//
//   bench_form_save_bench --benchmark_repetitions=5
// BM_WriteBack/<db> (db 0 SQLite, 1 PostgreSQL) times, in each iteration and in alternating
// order, the agreement's write-back as a form's save writes it (the relation manager's update with
// the check) and the plain write-back without the re-read, each in a transaction of its own;
// its counters give both and what the check adds. BM_FormSave/<db> times a whole "Aceptar" on the
// agreement form (Qt1cv:frmCNV, a change of the description), the save the addition is measured
// against. Each repetition reports its mean; the aggregates give median, min and max.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "module/agreements/agreements.h"
#include "module_bench_support.h"
#include "platform/datamodule/demo_data.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

using Clock = std::chrono::steady_clock;

void fill(long) { loadDemoData(); }

void positionAgreement() {
  CNV.clear();
  CNV.CONVENIO = "C001";
  Access.CNV.tryFetch(CNV.CNVLLAVE);
}

double millisecondsOf(const std::function<void()>& write) {
  auto start = Clock::now();
  write();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void withRereadWrite(long n) {
  Transaction save;
  RelationManager::StoredCheck check;
  check.expected = CNV.image();  // the buffer holds the stored record: the last write wrote it
  CNV.OBSERVACIONES = "con relectura " + std::to_string(n);
  if (Relate.CNV.update(false, &check) != Level::Benign) throw std::runtime_error("the write was refused");
  save.commit();
}

void plainWrite(long n) {
  Transaction save;
  CNV.OBSERVACIONES = "sin relectura " + std::to_string(n);
  if (Access.CNV.tryUpdate() != Level::Benign) throw std::runtime_error("the write was refused");
  save.commit();
}

void BM_WriteBack(benchmark::State& state) {
  bench::useDatabase("form-save", static_cast<int>(state.range(0)), 0, fill);
  Relate.CNV.open();
  positionAgreement();
  double with = 0, without = 0;
  long n = 0;
  for (auto _ : state) {
    ++n;
    // Alternating which goes first, so that neither always meets a warm or a cold cache.
    if (n % 2) {
      with += millisecondsOf([&] { withRereadWrite(n); });
      without += millisecondsOf([&] { plainWrite(n); });
    } else {
      without += millisecondsOf([&] { plainWrite(n); });
      with += millisecondsOf([&] { withRereadWrite(n); });
    }
  }
  Relate.CNV.close();
  state.counters["with_reread_ms"] = benchmark::Counter(with, benchmark::Counter::kAvgIterations);
  state.counters["without_reread_ms"] = benchmark::Counter(without, benchmark::Counter::kAvgIterations);
  state.counters["added_ms"] = benchmark::Counter(with - without, benchmark::Counter::kAvgIterations);
}

void openAgreementForm() {
  Access.CNV.open();
  positionAgreement();
  GlobalRequest = ChangeRecord;
  frmCNV();
  Access.CNV.close();
}

void BM_FormSave(benchmark::State& state) {
  bench::useDatabase("form-save", static_cast<int>(state.range(0)), 0, fill);
  long n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = bench::ui().start(openAgreementForm);
    auto form = bench::ui().waitWindow("Registro Convenios de Facturacion");
    form.type("?CNV:DESCRIPCION", "Descripcion " + std::to_string(++n));
    state.ResumeTiming();
    form.press("?OK");
    run.join();
  }
}

double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

BENCHMARK(BM_WriteBack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", smallest)->ComputeStatistics("max", largest);
BENCHMARK(BM_FormSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", smallest)->ComputeStatistics("max", largest);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
