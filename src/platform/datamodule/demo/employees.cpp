// The employee master: employees of the company with their payroll, trade and structure codes,
// their salary history, and the salary of each trade by union relation.
#include <string>

#include "platform/datamodule/demo/employees.h"
#include "platform/datamodule/demo/loader.h"
#include "platform/datamodule/files.h"
#include "runtime/core/date.h"

namespace qt1cv::demo {

namespace {

// The columns follow the field order of Employee. Nearly all are plain strings, so two swapped
// codes still compile; for 1010 the run after the trade reads payroll 01/01, area A1, department
// OPE, cost centre 200, section S1, branch BOG, shift T1, schedule H1, contract TI.
const Employee kEmployees[] = {
    {"1010", "Maria Fernanda", "Rojas Diaz", "ASEADORA", "01", "01", "A1", "OPE", "200", "S1", "BOG", "T1", "H1",
     "TI", 2019, 1300000, 1400000},
    {"1020", "Jose Luis", "Martinez Gil", "OPERARIO", "01", "01", "A2", "OPE", "200", "S2", "BOG", "T2", "H1", "TF",
     2021, 1450000, 1560000},
    {"1030", "Ana Milena", "Castro Ruiz", "CAFETERIA", "01", "02", "A1", "OPE", "300", "S1", "MED", "T1", "H1", "OL",
     2022, 1300000, 1400000},
    {"1040", "Carlos Andres", "Pineda Sosa", "SUPERVISOR", "02", "01", "A1", "ADM", "100", "S1", "BOG", "T1", "H1",
     "TI", 2018, 2400000, 2600000},
};

// The NS salary of a trade equals the current salary of the employee who holds it, so a raise in
// kEmployees needs the same change here.
struct TradeSalary {
  const char* trade;
  const char* union_;
  double salary;
};
const TradeSalary kTradeSalaries[] = {
    {"ASEADORA", "NS", 1400000}, {"ASEADORA", "SI", 1450000}, {"OPERARIO", "NS", 1560000},
    {"CAFETERIA", "NS", 1400000}, {"SUPERVISOR", "NS", 2600000},
};

void addMaster(Loader& load) {
  for (const Employee& e : kEmployees)
    load.add(Access.EMP, EMP.EMPLLAVE, [&] {
      EMP.EMPLEADO = e.code;
      EMP.NOMBRE1 = e.names;
      EMP.NOMBRE2 = e.surnames;
      EMP.ESTADO = "A";
      EMP.F_INGRESO = e.hired();
      EMP.F_ANTIGUEDAD = e.hired();
      // This sets the fields the master shares with assignments. No salary is set in this record;
      // the amounts go to HSL.
      fillEmployeeData(EMP, e);
    });
}

// The salary on hiring day and the one of this year's raise.
void addSalaryHistory(Loader& load) {
  for (const Employee& e : kEmployees)
    for (auto [day, salary] : {std::pair{e.hired(), e.startingSalary}, {e.lastRaise(), e.salary}})
      load.add(Access.HSL, HSL.HSLLLAVE, [&] {
        HSL.EMPLEADO = e.code;
        HSL.FECHA = day;
        HSL.SALARIO = salary;
      });
  for (const auto& t : kTradeSalaries)
    load.add(Access.OSA, OSA.OSALLAVE, [&] {
      OSA.OFICIO = t.trade;
      OSA.REL_SINDICAL = t.union_;
      OSA.SALARIO = t.salary;
    });
}

}  // namespace

long Employee::hired() const { return makeDate(2, 1, hiredIn); }
long Employee::lastRaise() const { return makeDate(1, 15, kYear); }

const std::vector<Employee>& employees() {
  // The copy is made once, on the first call, so references to its elements stay valid for later
  // callers.
  static const std::vector<Employee> all(std::begin(kEmployees), std::end(kEmployees));
  return all;
}

// Callers may overwrite fields afterwards, as the rotation record does with DPTO and CCOSTO, so
// this has to run before such changes.
void fillEmployeeData(EmployeeDataFields& d, const Employee& e) {
  d.TIPO_NOM = e.payrollType;
  d.CLASE_NOM = e.payrollClass;
  d.AREA = e.area;
  d.OFICIO = e.trade;
  d.TURNO = e.shift;
  d.HORARIO = e.schedule;
  d.REL_LABORAL = "01";
  d.REL_SINDICAL = "NS";
  d.DPTO = e.department;
  d.CCOSTO = e.costCentre;
  d.TP_CONTR = e.contract;
  // Only a fixed-term contract gets an end date: 1020 ends on 31 December 2024, the others hold 0.
  // The std::string makes the comparison one of text, not of pointers.
  d.F_VCMT_CONTR = std::string(e.contract) == "TF" ? makeDate(12, 31, kYear) : 0L;
  d.FACT_PREST = 1.0;
  d.JORNADA = "C";
  d.N_HRS_P = 8.0;
  d.NIVEL = std::string(e.trade) == "SUPERVISOR" ? "N2" : "N1";
  d.SECCION = e.section;
  d.SUC_CIA = e.branch;
  d.F_ULT_SALAR = e.lastRaise();
}

void addEmployees(Loader& load) {
  addMaster(load);
  addSalaryHistory(load);
}

}  // namespace qt1cv::demo
