// The duplication of an agreement (a pattern of 120 periods, 50 concepts and 500 variables onto
// 200 receiving agreements, 134,000 rows, one transaction per receiver) against a raw prepared
// INSERT loop of the same rows with one transaction per agreement, in the same run, on either
// database.
//
//   bench_agreement_copy_bench
// compares, per database (0 SQLite, 1 PostgreSQL), BM_Duplicate/<db> with BM_RawInserts/<db>.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "module/agreements/agreement_copy.h"
#include "module_bench_support.h"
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

void BM_Duplicate(benchmark::State& state) {
  use(state);
  AgreementCopy copy;
  copy.pattern = kPattern;
  copy.first = "R001";
  copy.last = numbered("R", kReceivers);
  // The bounds are meant to leave out nothing of the pattern, whose concepts run from C000 to
  // C049; a row left out would show in the check against kRows.
  copy.lowPeriod = "0";
  copy.highPeriod = "99999999";
  copy.lowConcept = "C000";
  copy.highConcept = "C999";
  for (auto _ : state) {
    state.PauseTiming();
    removeCopies();
    state.ResumeTiming();
    // Opening and closing the files counts in the measured time, while the deletion above does
    // not.
    for (FileManager* f : {&Access.CNV, &Access.CPV, &Access.CPTV, &Access.CVRV, &Access.RRU}) f->open();
    AgreementCopyResult r = DuplicarConvenios(copy);
    for (FileManager* f : {&Access.CNV, &Access.CPV, &Access.CPTV, &Access.CVRV, &Access.RRU}) f->close();
    // A time counts only for a complete copy: a short row count or one failed receiver turns the
    // result into an error.
    if (r.rowsAdded != kRows || !r.failed.empty()) state.SkipWithError("copy failed");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// One table's pattern rows with its column names (the row number left out).
struct TableRows {
  std::string insert;
  // Position within a row of `rows`, not within the table; -1 as long as no such column was found.
  int agreementColumn = -1;
  std::vector<std::vector<Value>> rows;
};

// Builds the INSERT from the columns the query reports, so it follows the table's layout. Names
// are known only once a row arrives, so the table needs at least one pattern row, which `fill`
// provides.
TableRows patternRows(const std::string& table) {
  TableRows out;
  auto st = Database::connection().prepare("SELECT * FROM " + table + " WHERE CONVENIO = ?");
  st->bind(1, Value{std::string(kPattern)});
  std::vector<int> kept;
  std::string names, marks;
  while (st->step()) {
    if (kept.empty()) {
      for (int i = 0; i < st->columnCount(); ++i) {
        std::string name = st->columnName(i);
        if (name == "_rid") continue;
        // PostgreSQL folds unquoted names to lower case, hence both spellings. The size of `kept`
        // before the push is the column's place once "_rid" is dropped: with "_rid" first and
        // CONVENIO second it is 0.
        if (name == "CONVENIO" || name == "convenio") out.agreementColumn = static_cast<int>(kept.size());
        kept.push_back(i);
        names += (names.empty() ? "" : ", ") + name;
        marks += marks.empty() ? "?" : ", ?";
      }
    }
    std::vector<Value> row;
    for (int i : kept) row.push_back(st->column(i));
    out.rows.push_back(std::move(row));
  }
  out.insert = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
  return out;
}

void BM_RawInserts(benchmark::State& state) {
  use(state);
  // The pattern is read once, before the loop, so the baseline's time holds no reading of it.
  std::vector<TableRows> tables = {patternRows("CPV"), patternRows("CPTV"), patternRows("CVRV")};
  Connection& c = Database::connection();
  for (auto _ : state) {
    state.PauseTiming();
    removeCopies();
    state.ResumeTiming();
    std::vector<std::unique_ptr<Statement>> inserts;
    for (const TableRows& t : tables) inserts.push_back(c.prepare(t.insert));
    for (int r = 1; r <= kReceivers; ++r) {
      Value receiver{numbered("R", r)};
      c.begin();
      for (std::size_t t = 0; t < tables.size(); ++t) {
        for (const auto& row : tables[t].rows) {
          // Markers count from 1 and columns from 0. Each value is the pattern's own except the
          // agreement code, which becomes the receiver's.
          for (std::size_t i = 0; i < row.size(); ++i)
            inserts[t]->bind(static_cast<int>(i) + 1, static_cast<int>(i) == tables[t].agreementColumn ? receiver : row[i]);
          inserts[t]->step();
          inserts[t]->reset();
        }
      }
      c.commit();
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_Duplicate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RawInserts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
