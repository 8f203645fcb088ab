// The agreement lists that the database filters as they page: the select of agreements whose
// period has an open payroll (Qt1cv:SlcCnvAb, 1% of the agreements qualify) and the agreement
// lookup by the employee's cost centre (Qt1cv:BrwCNVCPV, 10 agreements tied to it). Opening and
// paging should cost about the same on 100,000 agreements as on 1,000, on either database.
//
//   bench_agreement_lookup_bench
// compares, per database (0 SQLite, 1 PostgreSQL), BM_SlcCnvAbOpen/<db>/1000 with
// .../<db>/100000, and the same for paging and for BM_BrwCNVCPV*.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "module/calendars/calendars.h"
#include "module_bench_support.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/date.h"
#include "runtime/data/database.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

constexpr const char* kSelect = "Selecion de Convenios";
constexpr const char* kLookup = "Convenios de Facturacion";
constexpr long kTiedToCostCentre = 10;

std::string agreement(long i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "K%07ld", i);
  return buf;
}

void addPeriod(long i, const char* month, const char* payrollState) {
  CPV.clear();
  CPV.CONVENIO = agreement(i);
  CPV.ANO = "2024";
  CPV.MES = month;
  CPV.PERIODO = "01";
  CPV.ESTADO_NOM = payrollState;
  Access.CPV.insert();
}

void addStructureCode(long i, const std::string& code) {
  CCOV.clear();
  CCOV.CONVENIO = agreement(i);
  CCOV.INDICETRC = "Ccosto";
  CCOV.CODIGO = code;
  Access.CCOV.insert();
}

// Every agreement has the periods of April, May and June 2024; May's payroll is open in one
// agreement of a hundred. Every agreement has a cost centre; ten, spread over the table, "100".
void fill(long rows) {
  for (FileManager* f : {&Access.CNV, &Access.CPV, &Access.CCOV, &Access.VSV}) f->open();
  Transaction tx;
  long tieEvery = rows / kTiedToCostCentre;
  for (long i = 0; i < rows; ++i) {
    CNV.clear();
    CNV.CONVENIO = agreement(i);
    CNV.DESCRIPCION = "Convenio " + std::to_string((i * 7919) % (rows / 2 + 1));
    CNV.FECHA_FIN = openEndDate();
    Access.CNV.insert();
    addPeriod(i, " 4", "");
    addPeriod(i, " 5", i % 100 == 50 ? "" : "1");
    addPeriod(i, " 6", "");
    addStructureCode(i, i % tieEvery == tieEvery / 2 ? "100" : std::to_string(1000 + i % 500));
  }
  VSV.clear();
  VSV.IDVARIABLE = "Qtcv:CnvPorCco";
  VSV.VALOR = "S";
  Access.VSV.insert();
  tx.commit();
  // A database in use has its statistics; the planner of a fresh one guesses at empty tables.
  Database::connection().execute("ANALYZE");
  for (FileManager* f : {&Access.CNV, &Access.CPV, &Access.CCOV, &Access.VSV}) f->close();
}

void useDatabase(const benchmark::State& state) {
  bench::useDatabase("agreement-lookup", static_cast<int>(state.range(0)), state.range(1), fill);
}

void periodSelect() {
  GlobalRequest = SelectRecord;
  SlcCnvAb("2024", " 5", "01");
}

void costCentreLookup() {
  EMP.clear();
  EMP.CCOSTO = "100";
  GlobalRequest = SelectRecord;
  BrwCNVCPV();
}

void open(benchmark::State& state, void (*procedure)(), const char* caption) {
  useDatabase(state);
  GLO.IND_CONVENIO = "1";
  bench::RepeatedWindow window(procedure, caption);
  for (auto _ : state) window.reopen();
}

// Down a page, and back to the top once the last page shows.
void page(benchmark::State& state, void (*procedure)(), const char* caption) {
  useDatabase(state);
  GLO.IND_CONVENIO = "1";
  auto run = bench::ui().start(procedure);
  auto w = bench::ui().waitWindow(caption);
  for (auto _ : state) {
    bool more = w.state().find("?Browse:1")->list.moreBelow;
    w.scroll("?Browse:1", more ? ScrollRequest::PageDown : ScrollRequest::Top);
  }
  w.press("?Close");
  run.join();
}

void BM_SlcCnvAbOpen(benchmark::State& state) { open(state, periodSelect, kSelect); }
void BM_SlcCnvAbPage(benchmark::State& state) { page(state, periodSelect, kSelect); }
void BM_BrwCNVCPVOpen(benchmark::State& state) { open(state, costCentreLookup, kLookup); }
void BM_BrwCNVCPVPage(benchmark::State& state) { page(state, costCentreLookup, kLookup); }

void sizes(benchmark::internal::Benchmark* b) {
  for (int db : {0, 1})
    for (long rows : {1000L, 100000L}) b->Args({db, rows});
  b->ArgNames({"db", "rows"})->UseRealTime()->Unit(benchmark::kMicrosecond);  // the window runs on its own thread
}

BENCHMARK(BM_SlcCnvAbOpen)->Apply(sizes);
BENCHMARK(BM_SlcCnvAbPage)->Apply(sizes);
BENCHMARK(BM_BrwCNVCPVOpen)->Apply(sizes);
BENCHMARK(BM_BrwCNVCPVPage)->Apply(sizes);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
