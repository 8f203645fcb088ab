// The duplication of an agreement (a pattern of 120 periods, 50 concepts and 500 variables onto
// 200 receiving agreements, 134,000 rows, one transaction per receiver) against a plain prepared
// INSERT loop on the database's own interface that writes the same rows with one transaction per
// agreement, in turns in one run, on either database; both ways' copies are compared row for row.
//
//   bench_agreement_copy_bench --benchmark_filter=VersusPlain
// reports, per database (0 SQLite, 1 PostgreSQL), the ratio of the plain loop's time to the
// duplication's; --benchmark_filter=VersusPipelined the same against the plain loop in libpq's
// pipeline mode, on PostgreSQL.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "module/agreements/agreement_copy.h"
#include "module_bench_support.h"
#include "raw_baseline.h"
#include "platform/datamodule/files.h"
#include "runtime/data/database.h"

namespace qt1cv {
namespace {

// Three digits of numbering and 24 periods a year keep these counts simple: 120 periods fill the
// years 2020 to 2024, and 50 concepts with 10 variables each give the 500 variables.
constexpr int kPeriods = 120, kConcepts = 50, kVariablesPerConcept = 10, kReceivers = 200;
constexpr const char* kPattern = "P000";

// The format must take a text and then an int. Zero padding makes text order follow number order,
// "R" with 7 giving "R007", so the bounds "R001" and "R200" enclose all the receivers.
std::string numbered(const char* prefix, int i, const char* format = "%s%03d") {
  char b[24];
  std::snprintf(b, sizeof b, format, prefix, i);
  return b;
}

// The size argument goes unused because the constants above fix the amount of data; `use` passes 0
// for it.
void fill(long) {
  for (FileManager* f : {&Access.CNV, &Access.CPV, &Access.CPTV, &Access.CVRV}) f->open();
  Transaction tx;
  // Number 0 is the pattern and 1 to 200 are the receivers. Receivers get no periods, concepts or
  // variables here, since those are what the benchmarks add.
  for (int r = 0; r <= kReceivers; ++r) {
    CNV.clear();
    CNV.CONVENIO = r == 0 ? std::string(kPattern) : numbered("R", r);
    CNV.DESCRIPCION = "Convenio de prueba";
    Access.CNV.insert();
  }
  for (int p = 0; p < kPeriods; ++p) {
    CPV.clear();
    CPV.CONVENIO = kPattern;
    // Year, month and period together are distinct for each p: p = 37 gives 2021, "02", "02", and
    // the last, p = 119, gives 2024, "12", "02".
    CPV.ANO = std::to_string(2020 + p / 24);
    CPV.MES = numbered("", p % 12 + 1, "%s%02d");
    CPV.PERIODO = numbered("", p % 24 / 12 + 1, "%s%02d");
    CPV.DESCRIPCION = "Periodo de prueba";
    // Ranges of fifteen days that touch without overlapping: 80000 to 80014, then 80015 to 80029.
    CPV.F_INI = 80000 + p * 15;
    CPV.F_FIN = 80014 + p * 15;
    Access.CPV.insert();
  }
  for (int c = 0; c < kConcepts; ++c) {
    CPTV.clear();
    CPTV.CONVENIO = kPattern;
    CPTV.CONCEPTO = numbered("C", c);
    CPTV.DESCRIPCION = "Concepto de prueba";
    Access.CPTV.insert();
    for (int v = 0; v < kVariablesPerConcept; ++v) {
      CVRV.clear();
      CVRV.CONVENIO = kPattern;
      CVRV.CONCEPTO = numbered("C", c);
      CVRV.VARIABLE_ = numbered("VAR", v);
      CVRV.TP_VARIABLE = "Numerica";
      CVRV.DATO = "000000001234";
      CVRV.DESCRIPCION = "Variable de prueba";
      CVRV.REGLA = "regla";
      Access.CVRV.insert();
    }
  }
  tx.commit();
  for (FileManager* f : {&Access.CNV, &Access.CPV, &Access.CPTV, &Access.CVRV}) f->close();
}

void use(benchmark::State& state) { bench::useDatabase("agreement-copy", static_cast<int>(state.range(0)), 0, fill); }

// Brings the three detail tables back to the pattern's rows alone, so that each iteration adds the
// same rows to tables of the same size. CNV is left as it is, because the receivers must stay.
void removeCopies() {
  for (const char* t : {"CPV", "CPTV", "CVRV"})
    Database::connection().execute(std::string("DELETE FROM ") + t + " WHERE CONVENIO <> '" + kPattern + "'");
}

// Per receiver 120 + 50 + 50 * 10 = 670 rows, times 200 receivers is 134,000.
constexpr long kRows = static_cast<long>(kReceivers) * (kPeriods + kConcepts + kConcepts * kVariablesPerConcept);

AgreementCopy everyReceiver() {
  AgreementCopy copy;
  copy.pattern = kPattern;
  copy.first = "R001";
  copy.last = numbered("R", kReceivers);
  copy.lowPeriod = "0";
  copy.highPeriod = "99999999";
  copy.lowConcept = "C000";
  copy.highConcept = "C999";
  return copy;
}

// Seconds the duplication onto every receiver takes.
double duplicate() {
  return bench::timed([] {
    for (FileManager* f : {&Access.CNV, &Access.CPV, &Access.CPTV, &Access.CVRV, &Access.RRU}) f->open();
    AgreementCopyResult r = DuplicarConvenios(everyReceiver());
    for (FileManager* f : {&Access.CNV, &Access.CPV, &Access.CPTV, &Access.CVRV, &Access.RRU}) f->close();
    if (r.rowsAdded != kRows || !r.failed.empty()) throw std::runtime_error("the duplication failed");
  });
}

void BM_Duplicate(benchmark::State& state) {
  use(state);
  for (auto _ : state) {
    state.PauseTiming();
    removeCopies();
    state.ResumeTiming();
    duplicate();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

const char* kTables[] = {"CPV", "CPTV", "CVRV"};

// The pattern's rows written onto every receiver by plain loops on the database's own interface,
// one transaction per receiver as the duplication makes them; the copies of both ways are
// compared table by table, in the order of all their columns.
class PlainDuplication {
 public:
  PlainDuplication(bool postgres) : db_(Database::config().location, postgres) {
    for (const char* t : kTables) {
      bench::TableRows rows = db_.rows(t, std::string("WHERE CONVENIO = '") + kPattern + "' ORDER BY _rid");
      agreementColumn_.push_back(static_cast<std::size_t>(
          std::find(rows.columns.begin(), rows.columns.end(), postgres ? "convenio" : "CONVENIO") - rows.columns.begin()));
      inserts_.push_back(db_.prepareInsert(rows));
      patterns_.push_back(std::move(rows));
    }
  }
  double duplication() {
    removeCopies();
    double seconds = duplicate();
    keepOrCompare("the duplication");
    return seconds;
  }
  double plain() {
    removeCopies();
    double seconds = bench::timed([&] { write(); });
    keepOrCompare("the plain loop");
    return seconds;
  }
  // The same rows sent in libpq's pipeline mode, each receiver's in one transaction.
  double pipelined() {
    removeCopies();
    double seconds = bench::timed([&] { writePipelined(); });
    keepOrCompare("the pipelined loop");
    return seconds;
  }

 private:
  [[gnu::noinline]] void write() {
    for (int r = 1; r <= kReceivers; ++r) {
      std::string receiver = numbered("R", r);
      db_.begin();
      for (std::size_t t = 0; t < patterns_.size(); ++t) {
        for (bench::Row row : patterns_[t].rows) {
          row[agreementColumn_[t]].bytes = receiver;
          db_.write(inserts_[t], row);
        }
      }
      db_.commit();
    }
  }
  [[gnu::noinline]] void writePipelined() {
    std::vector<bench::Rows> rows(patterns_.size());
    for (int r = 1; r <= kReceivers; ++r) {
      std::string receiver = numbered("R", r);
      std::vector<std::pair<int, const bench::Rows*>> batches;
      for (std::size_t t = 0; t < patterns_.size(); ++t) {
        rows[t] = patterns_[t].rows;
        for (bench::Row& row : rows[t]) row[agreementColumn_[t]].bytes = receiver;
        batches.emplace_back(inserts_[t], &rows[t]);
      }
      db_.writePipelined(batches);
    }
  }
  std::vector<bench::Rows> copies() {
    std::vector<bench::Rows> out;
    for (const char* t : kTables)
      out.push_back(db_.rows(t, std::string("WHERE CONVENIO <> '") + kPattern + "' ORDER BY " + db_.columns(t)).rows);
    return out;
  }
  // The first run's copies are what every later run must leave.
  void keepOrCompare(const char* who) {
    std::vector<bench::Rows> now = copies();
    if (first_.empty()) first_ = std::move(now);
    else
      for (std::size_t t = 0; t < now.size(); ++t) bench::requireSameRows(now[t], first_[t], std::string(who) + ", " + kTables[t]);
  }
  bench::PlainDatabase db_;
  std::vector<bench::TableRows> patterns_;
  std::vector<std::size_t> agreementColumn_;
  std::vector<int> inserts_;
  std::vector<bench::Rows> first_;
};

void BM_DuplicateVersusPlain(benchmark::State& state) {
  use(state);
  PlainDuplication plain(state.range(0) != 0);
  bench::interleaved(state, [&] { return plain.duplication(); }, [&] { return plain.plain(); });
  state.counters["rows"] = static_cast<double>(kRows);
}

// On PostgreSQL, against the same plain loop in libpq's pipeline mode.
void BM_DuplicateVersusPipelined(benchmark::State& state) {
  use(state);
  PlainDuplication plain(true);
  bench::interleaved(state, [&] { return plain.duplication(); }, [&] { return plain.pipelined(); });
  state.counters["rows"] = static_cast<double>(kRows);
}

BENCHMARK(BM_Duplicate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DuplicateVersusPlain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_DuplicateVersusPipelined)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
