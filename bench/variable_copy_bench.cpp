// The copy of a concept's variables (one transaction, a savepoint per added row, a variable the
// target has written over) against the raw prepared INSERT and UPDATE loops of the same rows in
// one transaction, in the same run, on either database.
//
//   bench_variable_copy_bench
// compares, per database (0 SQLite, 1 PostgreSQL), BM_CopyIntoEmptyTarget/<db> with
// BM_RawInserts/<db>, and BM_CopyOverEveryRow/<db> with BM_RawUpdates/<db> (10,000 rows each).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "module/concepts/variable_copy.h"
#include "module_bench_support.h"
#include "platform/datamodule/files.h"
#include "runtime/data/database.h"

namespace qt1cv {
namespace {

constexpr long kRows = 10000;
constexpr const char* kAgreement = "K0000001";
constexpr const char* kPattern = "P001";
constexpr const char* kTarget = "T001";

// Zero-padding to six digits makes text order match number order, so a range from VAR000000 (i =
// 0) to VAR009999 (i = 9999) takes in each row between. The 24 bytes hold "VAR", the longest long
// with its sign (20 characters) and the terminator.
std::string name(long i) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "VAR%06ld", i);
  return buf;
}

// One transaction spans the inserts, so the rows do not pay for a commit each. The file is closed
// again at the end because runCopy opens it for itself.
void fill(long rows) {
  Access.CVRV.open();
  Transaction tx;
  for (long i = 0; i < rows; ++i) {
    CVRV.clear();
    CVRV.CONVENIO = kAgreement;
    CVRV.CONCEPTO = kPattern;
    CVRV.VARIABLE_ = name(i);
    CVRV.RELACION = "No";
    CVRV.ARGUMENTO = "No";
    CVRV.TP_VARIABLE = "Numerica";
    CVRV.DATO = "000000001234";
    CVRV.DESCRIPCION = "Variable de prueba " + std::to_string(i);
    CVRV.REGLA = "regla";
    Access.CVRV.insert();
  }
  tx.commit();
  Access.CVRV.close();
}

void use(benchmark::State& state) { bench::useDatabase("variable-copy", static_cast<int>(state.range(0)), kRows, fill); }

// Deletes the concept's rows under whatever agreement they carry. The name goes into the SQL text
// as it is, so it must hold no quote; the benchmarks pass fixed names.
void removeConcept(const char* concept4) {
  Database::connection().execute(std::string("DELETE FROM CVRV WHERE CONCEPTO = '") + concept4 + "'");
}

VariableCopy copyOfRange() { return {kAgreement, kPattern, name(0), name(kRows - 1), kTarget, false}; }

// Opening and closing the file falls inside the measured time. A copy that ends in another
// outcome, or writes fewer than the 10,000 rows, is reported as an error instead of a figure.
void runCopy(benchmark::State& state) {
  Access.CVRV.open();
  VariableCopyResult r = CopyVariables(copyOfRange());
  Access.CVRV.close();
  if (r.outcome != VariableCopyResult::Outcome::Copied || r.written != kRows) state.SkipWithError("copy failed");
}

void BM_CopyIntoEmptyTarget(benchmark::State& state) {
  use(state);
  for (auto _ : state) {
    state.PauseTiming();
    // Deleted with the clock stopped, so each measured copy finds the target empty and has 10,000
    // rows to add.
    removeConcept(kTarget);
    state.ResumeTiming();
    runCopy(state);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Every variable is there already, with another value and description.
void BM_CopyOverEveryRow(benchmark::State& state) {
  use(state);
  // Clears what an earlier benchmark left, then one copy before the loop, outside the measured
  // time, puts the target rows in place.
  removeConcept(kTarget);
  runCopy(state);
  for (auto _ : state) {
    state.PauseTiming();
    // The previous copy left the target equal to the pattern, so the two columns are changed again
    // before each measured copy.
    Database::connection().execute(std::string("UPDATE CVRV SET DATO = '000000000001', DESCRIPCION = 'otra' "
                                               "WHERE CONCEPTO = '") + kTarget + "'");
    state.ResumeTiming();
    runCopy(state);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The pattern's rows, as the copy holds them before it writes.
std::vector<std::vector<Value>> patternRows() {
  std::vector<std::vector<Value>> rows;
  Connection& c = Database::connection();
  // The column order matters to both raw loops: the INSERT binds the cells in this order, and the
  // UPDATE picks them by position.
  auto st = c.prepare("SELECT CONCEPTO, CONVENIO, RELACION, ARGUMENTO, VARIABLE_, TP_VARIABLE, DATO, DESCRIPCION, "
                      "REGLA FROM CVRV WHERE CONVENIO = ? AND CONCEPTO = ?");
  st->bind(1, Value{std::string(kAgreement)});
  st->bind(2, Value{std::string(kPattern)});
  while (st->step()) {
    std::vector<Value> row;
    for (int i = 0; i < st->columnCount(); ++i) row.push_back(st->column(i));
    // Cell 0 is CONCEPTO. The raw rows go under a concept of their own, apart from the pattern
    // they were read from and from the target of the copy.
    row[0] = Value{std::string("T002")};
    rows.push_back(std::move(row));
  }
  return rows;
}

void BM_RawInserts(benchmark::State& state) {
  use(state);
  // Read before the loop, so the SELECT is not part of the measured time.
  auto rows = patternRows();
  Connection& c = Database::connection();
  for (auto _ : state) {
    state.PauseTiming();
    removeConcept("T002");
    state.ResumeTiming();
    c.begin();
    auto st = c.prepare("INSERT INTO CVRV (CONCEPTO, CONVENIO, RELACION, ARGUMENTO, VARIABLE_, TP_VARIABLE, DATO, "
                        "DESCRIPCION, REGLA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto& row : rows) {
      // Cells count from 0 and parameters from 1, so cell 0 goes to the first placeholder.
      for (std::size_t i = 0; i < row.size(); ++i) st->bind(static_cast<int>(i) + 1, row[i]);
      st->step();
      st->reset();
    }
    c.commit();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(rows.size()));
}

// On the rows the raw inserts left.
void BM_RawUpdates(benchmark::State& state) {
  use(state);
  auto rows = patternRows();
  Connection& c = Database::connection();
  for (auto _ : state) {
    c.begin();
    auto st = c.prepare("UPDATE CVRV SET RELACION = ?, ARGUMENTO = ?, TP_VARIABLE = ?, DATO = ?, DESCRIPCION = ?, "
                        "REGLA = ? WHERE CONCEPTO = ? AND CONVENIO = ? AND VARIABLE_ = ?");
    for (const auto& row : rows) {
      int n = 1;
      // Cells 2, 3, 5, 6, 7 and 8 fill the six SET columns from RELACION to REGLA; cells 0, 1 and
      // 4 (CONCEPTO, CONVENIO, VARIABLE_) fill the WHERE. A change to the SELECT in patternRows
      // must be carried over here.
      for (int i : {2, 3, 5, 6, 7, 8, 0, 1, 4}) st->bind(n++, row[static_cast<std::size_t>(i)]);
      st->step();
      st->reset();
    }
    c.commit();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(rows.size()));
}

BENCHMARK(BM_CopyIntoEmptyTarget)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Benchmarks run in the order they are registered, so this one must stay ahead of BM_RawUpdates,
// which updates the T002 rows it leaves in each database.
BENCHMARK(BM_RawInserts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopyOverEveryRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawUpdates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
