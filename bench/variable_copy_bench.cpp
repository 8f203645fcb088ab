// The copy of a concept's variables (one transaction, a variable the target has written over)
// against plain prepared INSERT and UPDATE loops on the database's own interface that write the
// same rows in one transaction, in turns in one run, on either database; the target's rows of
// both ways are compared row for row.
//
//   bench_variable_copy_bench --benchmark_filter=VersusPlain
// reports, per database (0 SQLite, 1 PostgreSQL), the ratio of the plain loop's time to the
// copy's, into an empty target and over every row (10,000 rows each); --benchmark_filter=
// VersusPipelined the same into an empty target against the adds in libpq's pipeline mode, on
// PostgreSQL.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "module/concepts/variable_copy.h"
#include "module_bench_support.h"
#include "raw_baseline.h"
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

// The pattern's rows written into the target by plain loops on the database's own interface in
// one transaction, against the copy, in turns; both ways' target rows are compared row for row.
// Into an empty target the loop adds every row; over a target that holds every variable it
// updates each by its key.
class PlainVariableCopy {
 public:
  explicit PlainVariableCopy(bool postgres) : db_(Database::config().location, postgres) {
    pattern_ = db_.rows("CVRV", std::string("WHERE CONVENIO = '") + kAgreement + "' AND CONCEPTO = '" + kPattern +
                                    "' ORDER BY VARIABLE_");
    for (const char* name : {"CONCEPTO", "VARIABLE_", "CONVENIO"}) column_[name] = columnOf(name);
    for (bench::Row& row : pattern_.rows) row[column_["CONCEPTO"]].bytes = kTarget;
    insert_ = db_.prepareInsert(pattern_);
    // The columns the copy writes over: all but the key's.
    std::string sets;
    int n = 0;
    for (std::size_t i = 0; i < pattern_.columns.size(); ++i) {
      if (isKey(i)) continue;
      sets += (n ? ", " : "") + pattern_.columns[i] + " = $" + std::to_string(n + 1);
      ++n;
      written_.push_back(i);
    }
    update_ = db_.prepare("UPDATE CVRV SET " + sets + " WHERE CONVENIO = $" + std::to_string(n + 1) + " AND CONCEPTO = $" +
                              std::to_string(n + 2) + " AND VARIABLE_ = $" + std::to_string(n + 3),
                          n + 3);
  }
  double copyIntoEmpty() {
    removeConcept(kTarget);
    return checked(bench::timed([] { copyOrThrow(); }), "the copy");
  }
  double plainIntoEmpty() {
    removeConcept(kTarget);
    return checked(bench::timed([&] {
                     db_.begin();
                     for (const bench::Row& row : pattern_.rows) db_.write(insert_, row);
                     db_.commit();
                   }),
                   "the plain loop");
  }
  // The same adds in libpq's pipeline mode, on PostgreSQL.
  double pipelinedIntoEmpty() {
    removeConcept(kTarget);
    return checked(bench::timed([&] { db_.writePipelined(insert_, pattern_.rows); }), "the pipelined loop");
  }
  double copyOver() {
    spoilTarget();
    return checked(bench::timed([] { copyOrThrow(); }), "the copy");
  }
  double plainOver() {
    spoilTarget();
    return checked(bench::timed([&] {
                     db_.begin();
                     bench::Row bound;
                     for (const bench::Row& row : pattern_.rows) {
                       bound.clear();
                       for (std::size_t i : written_) bound.push_back(row[i]);
                       for (const char* key : {"CONVENIO", "CONCEPTO", "VARIABLE_"}) bound.push_back(row[column_[key]]);
                       db_.write(update_, bound);
                     }
                     db_.commit();
                   }),
                   "the plain loop");
  }

 private:
  std::size_t columnOf(const std::string& name) {
    for (std::size_t i = 0; i < pattern_.columns.size(); ++i)
      if (pattern_.columns[i] == name || pattern_.columns[i] == lower(name)) return i;
    throw std::runtime_error("CVRV has no column " + name);
  }
  bool isKey(std::size_t column) {
    for (const auto& [name, at] : column_)
      if (at == column) return true;
    return false;
  }
  static std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  static void copyOrThrow() {
    Access.CVRV.open();
    VariableCopyResult r = CopyVariables(copyOfRange());
    Access.CVRV.close();
    if (r.outcome != VariableCopyResult::Outcome::Copied || r.written != kRows) throw std::runtime_error("the copy failed");
  }
  void spoilTarget() {
    db_.run(std::string("UPDATE CVRV SET DATO = '000000000001', DESCRIPCION = 'otra' WHERE CONCEPTO = '") + kTarget + "'");
  }
  double checked(double seconds, const char* who) {
    bench::requireSameRows(db_.rows("CVRV", std::string("WHERE CONCEPTO = '") + kTarget + "' ORDER BY VARIABLE_").rows,
                           pattern_.rows, who);
    return seconds;
  }
  bench::PlainDatabase db_;
  bench::TableRows pattern_;
  std::map<std::string, std::size_t> column_;
  std::vector<std::size_t> written_;  // the columns an update writes
  int insert_ = 0, update_ = 0;
};

void BM_CopyIntoEmptyTargetVersusPlain(benchmark::State& state) {
  use(state);
  PlainVariableCopy plain(state.range(0) != 0);
  bench::interleaved(state, [&] { return plain.copyIntoEmpty(); }, [&] { return plain.plainIntoEmpty(); });
}

void BM_CopyIntoEmptyTargetVersusPipelined(benchmark::State& state) {
  use(state);
  PlainVariableCopy plain(true);
  bench::interleaved(state, [&] { return plain.copyIntoEmpty(); }, [&] { return plain.pipelinedIntoEmpty(); });
}

void BM_CopyOverEveryRowVersusPlain(benchmark::State& state) {
  use(state);
  PlainVariableCopy plain(state.range(0) != 0);
  plain.copyIntoEmpty();
  bench::interleaved(state, [&] { return plain.copyOver(); }, [&] { return plain.plainOver(); });
}

BENCHMARK(BM_CopyIntoEmptyTarget)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopyIntoEmptyTargetVersusPlain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_CopyIntoEmptyTargetVersusPipelined)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_CopyOverEveryRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopyOverEveryRowVersusPlain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
