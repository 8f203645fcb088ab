// The employee lists page through the database by key, so opening them and locating should cost
// about the same in an agreement of 1,000,000 rows as in one of 1,000, on either database:
//   - the rotation browse of one employee (ten rotation records) in an agreement holding
//     `rows` rotation records, opened and located with its step locator;
//   - the employees browse of an agreement holding `rows` assignments, each with its employee,
//     opened and located with its employee entry.
//
//   bench_employee_browse_bench
// compares, per database (0 SQLite, 1 PostgreSQL), BM_RotationBrowseOpen/<db>/1000 with
// .../<db>/1000000, and the same for the others.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "module/employees/employees.h"
#include "module_bench_support.h"
#include "platform/datamodule/files.h"
#include "runtime/core/date.h"
#include "runtime/data/database.h"

namespace qt1cv {
namespace {

constexpr const char* kAgreement = "K0000001";
constexpr long kRotationsPerEmployee = 10;

std::string employee(long e) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "E%08ld", e);
  return buf;
}

void fill(long rows) {
  for (FileManager* f : {&Access.CNV, &Access.EMP, &Access.EMPV, &Access.EMPZ}) f->open();
  Transaction tx;
  CNV.clear();
  CNV.CONVENIO = kAgreement;
  CNV.DESCRIPCION = "Convenio grande";
  Access.CNV.insert();
  long start = makeDate(1, 1, 2024);
  for (long i = 0; i < rows; ++i) {
    EMP.clear();
    EMP.EMPLEADO = employee(i);
    EMP.NOMBRE1 = "Nombre " + std::to_string(i);
    EMP.NOMBRE2 = "Apellido " + std::to_string(i);
    EMP.ESTADO = "A";
    Access.EMP.insert();
    EMPV.clear();
    EMPV.EMPLEADO = employee(i);
    EMPV.CONVENIO = kAgreement;
    EMPV.F_INI = start;
    EMPV.F_FIN = openEndDate();
    Access.EMPV.insert();
    EMPZ.clear();
    EMPZ.CNSEMPZ = i + 1;
    EMPZ.EMPLEADO = employee(i / kRotationsPerEmployee);
    EMPZ.CONVENIO = kAgreement;
    EMPZ.F_INI = start;
    EMPZ.F_FIN = openEndDate();
    EMPZ.DPTO = "D" + std::to_string(i % kRotationsPerEmployee);
    Access.EMPZ.insert();
  }
  tx.commit();
  for (FileManager* f : {&Access.EMPZ, &Access.EMPV, &Access.EMP, &Access.CNV}) f->close();
}

void useDatabase(const benchmark::State& state) {
  bench::useDatabase("employees", static_cast<int>(state.range(0)), state.range(1), fill);
}

// The employee in the middle of the agreement's rotation records.
long middleEmployee(const benchmark::State& state) { return state.range(1) / kRotationsPerEmployee / 2; }

void BM_RotationBrowseOpen(benchmark::State& state) {
  useDatabase(state);
  std::string code = employee(middleEmployee(state));
  bench::RepeatedWindow browse([code] {
    EMPV.clear();
    EMPV.EMPLEADO = code;
    EMPV.CONVENIO = kAgreement;
    BrwEMPZ();
  }, "Empleados para rotar por Convenio");
  if (browse.window().rows("?Browse:1").size() != kRotationsPerEmployee) state.SkipWithError("wrong rows");
  for (auto _ : state) browse.reopen();
}

void BM_RotationBrowseLocate(benchmark::State& state) {
  useDatabase(state);
  long e = middleEmployee(state);
  auto run = bench::ui().start([code = employee(e)] {
    EMPV.clear();
    EMPV.EMPLEADO = code;
    EMPV.CONVENIO = kAgreement;
    BrwEMPZ();
  });
  auto w = bench::ui().waitWindow("Empleados para rotar por Convenio");
  long first = e * kRotationsPerEmployee + 1;
  long i = 0;
  for (auto _ : state)
    w.scroll("?Browse:1", ScrollRequest::Locate, std::to_string(first + (i++ * 7) % kRotationsPerEmployee));
  w.press("?Close");
  run.join();
}

void openAgreement() {
  CNV.clear();
  CNV.CONVENIO = kAgreement;
  BrwEmpv();
}

void BM_EmployeesBrowseOpen(benchmark::State& state) {
  useDatabase(state);
  bench::RepeatedWindow browse(openAgreement, "Empleados por Convenio");
  for (auto _ : state) browse.reopen();
}

void BM_EmployeesBrowseLocate(benchmark::State& state) {
  useDatabase(state);
  long employees = state.range(1);
  auto run = bench::ui().start(openAgreement);
  auto w = bench::ui().waitWindow("Empleados por Convenio");
  // Sixteen places spread over the whole agreement, visited in turn: what is measured is finding
  // the place, not reading cold pages of a table larger than the database server's cache (a
  // random place in 1,000,000 rows of EMPV and EMP on PostgreSQL costs about ten times more for
  // that reason alone; see the closing note).
  long i = 0;
  for (auto _ : state) w.type("?EMPV:EMPLEADO", employee(((i++ * 7) % 16) * (employees / 16) + 3));
  w.press("?Close");
  run.join();
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int db : {0, 1})
    for (long rows : {1000L, 1000000L}) b->Args({db, rows});
  b->ArgNames({"db", "rows"})->UseRealTime()->Unit(benchmark::kMicrosecond);  // the browse runs on its own thread
}

BENCHMARK(BM_RotationBrowseOpen)->Apply(sizes);
BENCHMARK(BM_RotationBrowseLocate)->Apply(sizes);
BENCHMARK(BM_EmployeesBrowseOpen)->Apply(sizes);
BENCHMARK(BM_EmployeesBrowseLocate)->Apply(sizes);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
