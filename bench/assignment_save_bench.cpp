// Saving an employee's assignment (Qt1cv:FrmEmpvCNV, "Aceptar" on a change) while the company's
// table of dependencies between structure codes (DTUP) holds 1,000 or 1,000,000 rows: the save
// re-accepts every entry, and the department's cascade counts and reads its dependants twice.
//
//   bench_assignment_save_bench
// compares BM_SaveAssignment/<db>/1000 with BM_SaveAssignment/<db>/1000000 (db 0 SQLite,
// 1 PostgreSQL); only the save is timed, not the opening of the form.
#include <benchmark/benchmark.h>

#include <string>

#include "module/employees/employee_forms.h"
#include "module_bench_support.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/date.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

const char* kForm = "Registro de Empleados por Convenio";

template <typename Fill>
void add(FileManager& file, Fill fill) {
  file.open();
  file.buffer().clear();
  fill();
  if (file.tryInsert() != Level::Benign) throw std::runtime_error(file.prefix() + ": " + errorStatus().text);
  file.close();
}

void addLevel(const char* code, const char* name, const char* dependants) {
  add(Access.TRC, [&] {
    TRC.COMPANIA = "01";
    TRC.INDICE = code;
    TRC.DEPENDENCIA = dependants;
  });
  add(Access.DTR, [&] {
    DTR.INDICE = code;
    DTR.NOMBRE = name;
  });
}

// The department of the assignment: one parent code in the middle of the table.
std::string department(long rows) { return "D" + std::to_string(rows / 4); }

// `rows` dependencies: department Dn has the area and the cost centre Xn of the codes 2n, 2n + 1.
void fill(long rows) {
  addLevel("DEPTO", "Depto", "1");
  addLevel("AREA", "Area", "1");
  addLevel("CCOSTO", "Ccosto", "1");
  addLevel("DIVISION", "Division", "1");
  add(Access.DTS, [&] {
    DTS.INDICE = "Depto";
    DTS.CODIGO = department(rows);
  });
  add(Access.CNV, [] { CNV.CONVENIO = "C001"; });
  add(Access.EMP, [] { EMP.EMPLEADO = "1010"; });
  add(Access.EMPV, [&] {
    EMPV.EMPLEADO = "1010";
    EMPV.CONVENIO = "C001";
    EMPV.F_INI = makeDate(1, 1, 2024);
    EMPV.F_FIN = openEndDate();
    EMPV.DPTO = department(rows);
    EMPV.SALARIO = 1000000.0;
  });
  Access.DTUP.open();  // the table exists
  Access.DTUP.close();
  Database::connection().execute(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows - 1) +
      ") INSERT INTO DTUP (COMPANIA, INDICEPAPA, CODIGOPAPA, INDICEHIJO, CODIGOHIJO) "
      "SELECT 'CIA1', 'Depto', 'D' || (i / 2), CASE WHEN i % 2 = 0 THEN 'Area' ELSE 'Ccosto' END, 'X' || i FROM n");
}

void openAssignment() {
  for (FileManager* f : {&Access.EMP, &Access.EMPV}) f->open();
  EMP.clear();
  EMP.EMPLEADO = "1010";
  Access.EMP.tryFetch(EMP.EMPLLAVE);
  EMPV.clear();
  EMPV.EMPLEADO = "1010";
  EMPV.CONVENIO = "C001";
  Access.EMPV.tryFetch(EMPV.EMPVLAVE);
  GlobalRequest = ChangeRecord;
  FrmEmpvCNV();
  for (FileManager* f : {&Access.EMP, &Access.EMPV}) f->close();
}

void BM_SaveAssignment(benchmark::State& state) {
  long rows = state.range(1);
  bench::useDatabase("assignment-save", static_cast<int>(state.range(0)), rows, fill);  // company "01"
  for (auto _ : state) {
    state.PauseTiming();
    auto run = bench::ui().start(openAssignment);
    auto form = bench::ui().waitWindow(kForm);
    state.ResumeTiming();
    form.press("?OK");
    run.join();
  }
}

BENCHMARK(BM_SaveAssignment)->Args({0, 1000})->Args({0, 1000000})->Args({1, 1000})->Args({1, 1000000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
