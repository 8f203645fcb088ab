/*
 * Fills the tables the employee lists read and places the record buffers where a calling window
 * would leave them. The add functions clear a shared buffer, set its fields and insert the row, so
 * they overwrite whatever that buffer held. The position functions set the key fields and then
 * fetch the row, which must already exist except in the cases they skip. SetUp builds the common
 * data first, and the tests count on its exact rows, dates and gaps.
 */
#include "browses_fixture.h"

#include "platform/datamodule/files.h"
#include "runtime/core/date.h"

namespace qt1cv {

namespace {

// The key's fields must already be set in the file's buffer; a row that is not found fails the
// test and names the file.
void fetch(FileManager& file, const Key& key) {
  file.open();
  ASSERT_EQ(file.tryFetch(key), Level::Benign) << file.prefix();
  file.close();
}

}  // namespace

void EmployeeBrowsesTest::SetUp() {
  ModuleTest::SetUp();
  addAgreement("C001", "Aseo Central");
  addAgreement("C002", "Personal Norte");
  addAgreement("C003", "Vigilancia Sur");
  addAgreement("C004", "Sin Empleados");
  OFI.clear();
  OFI.OFICIO = "OPERARIO";
  OFI.DESCRIPCION = "Operario";
  addRow(Access.OFI);
  addEmployee("E001", "PEREZ GOMEZ   ", "JUAN   ");
  addEmployee("E002", "", "JUAN", "R");
  addEmployee("E003", "   ", "  ");
  addEmployee("E900", std::string(80, 'N'), std::string(80, 'S'));
  addEmployee("E700", "SIN", "CONVENIOS");
  // Dates are day numbers, so the offsets below are days: +31 is 1 February, +59 is 29 February in
  // this leap year, +90 is 31 March and +120 is 30 April.
  long day = makeDate(1, 1, 2024);
  // E001 in three agreements and in one with no agreement row; E800 has no master row.
  for (const char* agreement : {"C003", "C001", "C999", "C002"}) addAssignment("E001", agreement, day);
  addAssignment("E002", "C001", day + 31, "R");
  addAssignment("E003", "C001", day + 59);
  addAssignment("E800", "C001", day + 90);
  addAssignment("E900", "C001", day + 120);
  addAssignment("E002", "C002", day);
  // The first two differ in department but share employee, agreement and dates, so a list must
  // keep both.
  addRotation("E001", "C001", "D1");
  addRotation("E001", "C001", "D2");
  addRotation("E001", "C002", "D3");
  addRotation("E002", "C001", "D9");
  addRotation("E001", "C999", "D4");
}

void EmployeeBrowsesTest::addAgreement(const std::string& code, const std::string& name) {
  CNV.clear();
  CNV.CONVENIO = code;
  CNV.DESCRIPCION = name;
  addRow(Access.CNV);
}

void EmployeeBrowsesTest::addEmployee(const std::string& code, const std::string& first, const std::string& second,
                                      const std::string& state) {
  // Clearing first keeps values of the employee added before out of this row.
  EMP.clear();
  EMP.EMPLEADO = code;
  EMP.NOMBRE1 = first;
  EMP.NOMBRE2 = second;
  EMP.ESTADO = state;
  // A complete master: the forms warn of none.
  EMP.TIPO_NOM = "01";
  EMP.CLASE_NOM = "02";
  EMP.F_ANTIGUEDAD = makeDate(1, 1, 2020);
  EMP.F_INGRESO = makeDate(1, 1, 2020);
  EMP.AREA = "A1";
  EMP.DPTO = "DP" + code;
  EMP.OFICIO = "OPERARIO";
  EMP.CCOSTO = "CC1";
  EMP.FACT_PREST = 1.5;
  addRow(Access.EMP);
}

void EmployeeBrowsesTest::addAssignment(const std::string& employee, const std::string& agreement, long start,
                                        const std::string& state) {
  EMPV.clear();
  EMPV.EMPLEADO = employee;
  EMPV.CONVENIO = agreement;
  EMPV.F_INI = start;
  EMPV.F_FIN = openEndDate();
  // A year before the start, so a list that mixes up the two dates is noticed.
  EMPV.F_ANTIGUEDAD = start - 365;
  EMPV.ESTADO = state;
  EMPV.TIPO_NOM = "01";
  EMPV.CLASE_NOM = "02";
  EMPV.CCOSTO = "CC" + agreement;
  EMPV.DPTO = "DP" + employee;
  addRow(Access.EMPV);
}

void EmployeeBrowsesTest::addRotation(const std::string& employee, const std::string& agreement,
                                      const std::string& department) {
  EMPZ.clear();
  EMPZ.EMPLEADO = employee;
  EMPZ.CONVENIO = agreement;
  EMPZ.F_INI = makeDate(3, 1, 2024);
  EMPZ.F_FIN = openEndDate();
  EMPZ.DPTO = department;
  EMPZ.SALARIO = 1300000.5;
  addRow(Access.EMPZ);
}

void EmployeeBrowsesTest::positionAgreement(const std::string& code) {
  CNV.clear();
  CNV.CONVENIO = code;
  // C999 has assignments but no agreement row, so a fetch would fail; the buffer then holds the
  // code alone.
  if (code != "C999" && !code.empty()) fetch(Access.CNV, CNV.CNVLLAVE);
}

void EmployeeBrowsesTest::positionEmployee(const std::string& code) {
  EMP.clear();
  EMP.EMPLEADO = code;
  if (!code.empty()) fetch(Access.EMP, EMP.EMPLLAVE);
}

void EmployeeBrowsesTest::positionAssignment(const std::string& employee, const std::string& agreement) {
  EMPV.clear();
  EMPV.EMPLEADO = employee;
  EMPV.CONVENIO = agreement;
  fetch(Access.EMPV, EMPV.EMPVLAVE);
}

}  // namespace qt1cv
