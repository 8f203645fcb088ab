// The concept browses and their variable list page through the database by key, and the variable
// list ranges on the concept and its agreement: opening them and locating should cost about the
// same on 1,000,000 concept rows (each concept code shared by 10,000 agreements, each with its own
// variables under it) as on 1,000, on either database.
//
//   bench_concept_browse_bench
// compares, per database (0 SQLite, 1 PostgreSQL), BM_AgreementConceptsOpen/<db>/1000 with
// .../<db>/1000000, and the same for the locator and for the browse of every agreement's concepts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "module/concepts/concepts.h"
#include "module_bench_support.h"
#include "platform/datamodule/files.h"
#include "runtime/data/database.h"

namespace qt1cv {
namespace {

constexpr const char* kCaption = "Conceptos por Convenios";
constexpr long kConceptsPerAgreement = 100;
constexpr long kVariablesPerAgreement = 2;  // under its first concept

std::string agreement(long a) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "K%07ld", a);
  return buf;
}

std::string conceptCode(long c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04ld", c + 1);
  return buf;
}

long agreementsOf(long rows) { return rows / kConceptsPerAgreement; }

void fill(long rows) {
  Access.CPTV.open();
  Access.CVRV.open();
  Access.CPT.open();
  Transaction tx;
  for (long c = 0; c < kConceptsPerAgreement; ++c) {
    CPT.clear();
    CPT.CONCEPTO = conceptCode(c);
    CPT.DESCRIPCION = "Concepto " + conceptCode(c);
    Access.CPT.insert();
  }
  for (long i = 0; i < rows; ++i) {
    long a = i / kConceptsPerAgreement;
    long c = i % kConceptsPerAgreement;
    CPTV.clear();
    CPTV.CONVENIO = agreement(a);
    CPTV.CONCEPTO = conceptCode(c);
    CPTV.CPTCNV = conceptCode(c);
    CPTV.DESCRIPCION = "Concepto del convenio " + std::to_string(a);
    Access.CPTV.insert();
    for (long v = 0; c == 0 && v < kVariablesPerAgreement; ++v) {
      CVRV.clear();
      CVRV.CONVENIO = agreement(a);
      CVRV.CONCEPTO = conceptCode(c);
      CVRV.VARIABLE_ = "VAR" + std::to_string(v);
      CVRV.TP_VARIABLE = "Alfanumerica";
      Access.CVRV.insert();
    }
  }
  tx.commit();
  Access.CPT.close();
  Access.CVRV.close();
  Access.CPTV.close();
}

void use(benchmark::State& state) {
  bench::useDatabase("concepts", static_cast<int>(state.range(0)), state.range(1), fill);
}

// The browse of the last agreement's concepts: its first concept's variables sit behind every
// other agreement's variables of the same concept code.
void lastAgreementsConcepts(long rows) {
  CNV.clear();
  CNV.CONVENIO = agreement(agreementsOf(rows) - 1);
  BrwCPTVcnv();
}

void BM_AgreementConceptsOpen(benchmark::State& state) {
  use(state);
  long rows = state.range(1);
  bench::RepeatedWindow browse([rows] { lastAgreementsConcepts(rows); }, kCaption);
  if (browse.window().rows("?Browse:2").size() != kVariablesPerAgreement) state.SkipWithError("variables not shown");
  for (auto _ : state) browse.reopen();
}

void BM_AgreementConceptsLocate(benchmark::State& state) {
  use(state);
  long rows = state.range(1);
  bench::RepeatedWindow browse([rows] { lastAgreementsConcepts(rows); }, kCaption);
  bool far = false;
  for (auto _ : state) {
    browse.window().type("?CPTV:CPTCNV", far ? conceptCode(kConceptsPerAgreement / 2) : conceptCode(0));
    far = !far;
  }
}

void BM_AllConceptsOpen(benchmark::State& state) {
  use(state);
  bench::RepeatedWindow browse(BrwCPTV, kCaption);
  for (auto _ : state) browse.reopen();
}

void BM_AllConceptsLocate(benchmark::State& state) {
  use(state);
  long last = agreementsOf(state.range(1)) - 1;
  bench::RepeatedWindow browse(BrwCPTV, kCaption);
  bool far = false;
  for (auto _ : state) {
    browse.window().type("?CPTV:CONVENIO", agreement(far ? last : last / 2));
    far = !far;
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int db : {0, 1})
    for (long rows : {1000L, 1000000L}) b->Args({db, rows});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_AgreementConceptsOpen)->Apply(sizes);
BENCHMARK(BM_AgreementConceptsLocate)->Apply(sizes);
BENCHMARK(BM_AllConceptsOpen)->Apply(sizes);
BENCHMARK(BM_AllConceptsLocate)->Apply(sizes);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
