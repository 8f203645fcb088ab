/*
 * Builds the rows the employee form tests start from and gives them ways to read the stored result
 * back. SetUp adds levels, codes, dependencies, agreements, trades and employees before the
 * assignment, because an assignment is filled by reading the stored employee. The add functions
 * fill a record buffer, clearing it first, and pass it to addRow. These buffers are shared with
 * the tests, so a call here replaces whatever the buffer held. The lookup functions leave what
 * they find in the same buffers.
 */
#include "module/employees/employees_fixture.h"

#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/date.h"

namespace qt1cv {

void EmployeesTest::SetUp() {
  ModuleTest::SetUp();
  // This company must match the "CIA1" written by addLevel, addCode and addDependency, or their
  // rows would belong to another company than the user's.
  GLO.CIAUSR = "CIA1";
  GLO.IND_CONVENIO = "";
  GLO.NMBEMP = "PEREZ JUAN";
  // The two flags are "codes kept per company" and "has dependants". CCOSTO is the one level kept
  // per company; DEPTO, DIVISION and OFICIO have dependants.
  addLevel("DEPTO", "Depto", false, true);
  addLevel("AREA", "Area", false, false);
  addLevel("CCOSTO", "Ccosto", true, false);
  addLevel("SUCURSAL", "Sucursal", false, false);
  addLevel("DIVISION", "Division", false, true);
  addLevel("OFICIO", "Oficio", false, true);
  // D30 gets no dependency below, which gives a department without dependants. C001 is a
  // department code here and an agreement code further down.
  for (const char* d : {"D10", "D20", "D30", "C001"}) addCode("Depto", d);
  for (const char* a : {"A1", "A2", "A3"}) addCode("Area", a);
  for (const char* c : {"C100", "C200"}) addCode("Ccosto", c, true);
  addCode("Division", "DV1");
  // Two dependants of D10, one of D20 (stored in another letter case), one of C001.
  addDependency("Depto", "D10", "Area", "A1");
  addDependency("Depto", "D10", "Ccosto", "C100");
  addDependency("DEPTO", "D20", "sucursal", "S1");
  addDependency("Depto", "C001", "Area", "A2");
  addDependency("DIVISION", "DV1", "Area", "A3");
  addDependency("Oficio", "OF2", "Ccosto", "C200");
  addAgreement("C001", "Aseo Central", makeDate(2, 1, 2024), makeDate(12, 31, 2024));
  addAgreement("C002", "Personal Norte", 0, 0);
  addTrade("OF1", "Aseador");
  addTrade("OF2", "Supervisor");
  addEmployee("1010", "C001");
  // 1020 differs from 1010 in having a blank CCOSTO and no salary rows or assignment.
  addEmployee("1020", "D20", "CCOSTO");
  // Two dates give a history with an older and a newer salary. Neither amount equals the 900000.25
  // that fillFromEmployee puts in an assignment, so the source of a salary can be told apart.
  addSalary("1010", makeDate(1, 1, 2023), 1000000);
  addSalary("1010", makeDate(1, 1, 2024), 1234567.891);
  addAssignment("1010", "C001");
}

// A level takes two rows under the same INDICE: TRC holds the company's use of it and whether it
// has dependants, DTR its name and whether its codes are kept per company.
void EmployeesTest::addLevel(const std::string& code, const std::string& name, bool perCompany, bool dependants) {
  TRC.clear();
  TRC.COMPANIA = "CIA1";
  TRC.INDICE = code;
  TRC.DEPENDENCIA = dependants ? "1" : "0";
  addRow(Access.TRC);
  DTR.clear();
  DTR.INDICE = code;
  DTR.NOMBRE = name;
  DTR.PORCOMPANIA = perCompany ? 1 : 0;
  addRow(Access.DTR);
}

// The flag must agree with the level's own perCompany flag, because it decides the file: DTX rows
// carry the company, DTS rows do not.
void EmployeesTest::addCode(const std::string& level, const std::string& code, bool perCompany) {
  if (perCompany) {
    DTX.clear();
    DTX.COMPANIA = "CIA1";
    DTX.INDICE = level;
    DTX.CODIGO = code;
    DTX.DESCRIPCION = level + " " + code;
    addRow(Access.DTX);
  } else {
    DTS.clear();
    DTS.INDICE = level;
    DTS.CODIGO = code;
    DTS.DESCRIPCION = level + " " + code;
    addRow(Access.DTS);
  }
}

void EmployeesTest::addDependency(const std::string& level, const std::string& code, const std::string& childLevel,
                                  const std::string& childCode) {
  DTUP.clear();
  DTUP.COMPANIA = "CIA1";
  DTUP.INDICEPAPA = level;
  DTUP.CODIGOPAPA = code;
  DTUP.INDICEHIJO = childLevel;
  DTUP.CODIGOHIJO = childCode;
  addRow(Access.DTUP);
}

void EmployeesTest::addAgreement(const std::string& code, const std::string& name, long start, long end) {
  CNV.clear();
  CNV.CONVENIO = code;
  CNV.DESCRIPCION = name;
  CNV.FECHA_INI = start;
  CNV.FECHA_FIN = end;
  addRow(Access.CNV);
}

void EmployeesTest::addTrade(const std::string& code, const std::string& name) {
  Access.OFI.open();
  // The number is the row count plus one: with one trade stored, the next gets 2. This stays
  // unique as long as no trade is deleted.
  long next = Access.OFI.records() + 1;
  Access.OFI.close();
  OFI.clear();
  OFI.CNSOFI = next;
  OFI.OFICIO = code;
  OFI.DESCRIPCION = name;
  addRow(Access.OFI);
}

void EmployeesTest::addEmployee(const std::string& code, const std::string& department, const char* blankField) {
  EMP.clear();
  EMP.EMPLEADO = code;
  EMP.NOMBRE1 = "PEREZ";
  EMP.NOMBRE2 = "JUAN " + code;
  EMP.F_INGRESO = makeDate(3, 1, 2020);
  EMP.F_ANTIGUEDAD = makeDate(3, 15, 2020);
  EMP.DATO_EMP = "DATO" + code;
  EMP.TIPO_NOM = "01";
  EMP.CLASE_NOM = "02";
  EMP.AREA = "A1";
  EMP.OFICIO = "OF1";
  EMP.TURNO = "T1";
  EMP.HORARIO = "H1";
  EMP.REL_LABORAL = "RL1";
  EMP.REL_SINDICAL = "RS1";
  EMP.GRUPO = "G1";
  EMP.SUBGRUPO = "SG1";
  EMP.DPTO = department;
  EMP.CCOSTO = "C100";
  EMP.TP_CONTR = "CT";
  EMP.F_VCMT_CONTR = makeDate(6, 30, 2025);
  EMP.FACT_PREST = 1.5;
  EMP.JORNADA = "C";
  EMP.N_HRS_P = 7.5;
  EMP.UBICACION = "U1";
  EMP.NIVEL = "N1";
  EMP.SECCION = "SEC1";
  EMP.SUC_CIA = "S0";
  EMP.DIVISION = "";
  EMP.SUBDIVISION = "SD1";
  EMP.PROYECTO = "P1";
  EMP.F_ULT_SALAR = makeDate(1, 1, 2024);
  EMP.CLASE_EMP = "OPER";
  // Blanking comes last so that it overrides the value set above. The name must be a field of EMP,
  // as "CCOSTO" is for employee 1020.
  if (blankField) EMP.setText(EMP.layout().fieldIndex(blankField), "");
  addRow(Access.EMP);
}

void EmployeesTest::addSalary(const std::string& employee, long date, double salary) {
  HSL.clear();
  HSL.EMPLEADO = employee;
  HSL.FECHA = date;
  HSL.SALARIO = salary;
  addRow(Access.HSL);
}

namespace {

// Fills an EMPV or EMPZ buffer alike, through their common fields: first the values particular to
// the assignment, then the employee's fields that exist under the same name. The employee must
// already be stored, and EMP is left holding that row.
void fillFromEmployee(AssignmentFields& a, const std::string& employee, const std::string& agreement,
                      const std::string& state) {
  EMP.clear();
  EMP.EMPLEADO = employee;
  Access.EMP.open();
  ASSERT_EQ(Access.EMP.tryFetch(EMP.EMPLLAVE), Level::Benign);
  Access.EMP.close();
  a.EMPLEADO = employee;
  a.CONVENIO = agreement;
  a.F_INI = makeDate(2, 1, 2024);
  a.F_FIN = makeDate(12, 31, 2024);
  a.ESTADO = state;
  a.F_ANTIGUEDAD = EMP.F_ANTIGUEDAD.lng();
  a.SALARIO = 900000.25;
  for (int i = 0; i < static_cast<int>(EMP.layout().fields.size()); ++i) {
    const std::string& name = EMP.layout().fields[static_cast<std::size_t>(i)].name;
    // Fields are matched by name because the two layouts need not have the same positions; a
    // negative index means that the target has no such field.
    int target = a.EMPLEADO.record().layout().fieldIndex(name);
    // These three were set above and must not be overwritten; ESTADO in particular comes from the
    // caller.
    if (target < 0 || name == "EMPLEADO" || name == "ESTADO" || name == "F_ANTIGUEDAD") continue;
    a.EMPLEADO.record().setValue(target, EMP.value(i));
  }
  // Set after the loop, which has just copied the employee's department. For 1010 that replaces
  // C001 with D30, so a test can see which of the two records a value came from.
  a.DPTO = "D30";  // the assignment's own department
}

}  // namespace

void EmployeesTest::addAssignment(const std::string& employee, const std::string& agreement, const std::string& state) {
  EMPV.clear();
  fillFromEmployee(EMPV, employee, agreement, state);
  addRow(Access.EMPV);
}

void EmployeesTest::addRotation(const std::string& employee, const std::string& agreement, const std::string& state) {
  EMPZ.clear();
  fillFromEmployee(EMPZ, employee, agreement, state);
  addRow(Access.EMPZ);
}

void EmployeesTest::employeeInBuffer(const std::string& code) {
  EMP.clear();
  EMP.EMPLEADO = code;
  Access.EMP.open();
  // An unknown code leaves an empty buffer, not one that holds just the code asked for.
  if (Access.EMP.tryFetch(EMP.EMPLLAVE) != Level::Benign) EMP.clear();
  Access.EMP.close();
}

// Returns whether the assignment is stored. The file stays open afterwards, and EMPV is not
// cleared when the fetch fails.
bool EmployeesTest::assignmentInBuffer(const std::string& employee, const std::string& agreement) {
  if (!Access.EMPV.isOpen()) Access.EMPV.open();
  EMPV.clear();
  EMPV.EMPLEADO = employee;
  EMPV.CONVENIO = agreement;
  return Access.EMPV.tryFetch(EMPV.EMPVLAVE) == Level::Benign;
}

std::vector<long> EmployeesTest::rotationsOf(const std::string& employee, const std::string& agreement) {
  std::vector<long> numbers;
  if (!Access.EMPZ.isOpen()) Access.EMPZ.open();
  EMPZ.clear();
  EMPZ.EMPLEADO = employee;
  EMPZ.CONVENIO = agreement;
  // The record number is still blank after clear(), so reading starts ahead of the assignment's
  // first record and stops at the first record of another employee or agreement.
  Access.EMPZ.setFrom(EMPZ.EMPZLLAVE);
  while (Access.EMPZ.next() == Level::Benign && EMPZ.EMPLEADO == employee && EMPZ.CONVENIO == agreement)
    numbers.push_back(EMPZ.CNSEMPZ.lng());
  return numbers;
}

// With just the number known, the search starts from a blank key and reads on record by record.
// The match stays in EMPZ.
bool EmployeesTest::rotationInBuffer(long number) {
  if (!Access.EMPZ.isOpen()) Access.EMPZ.open();
  EMPZ.clear();
  Access.EMPZ.setFrom(EMPZ.EMPZLLAVE);
  while (Access.EMPZ.next() == Level::Benign)
    if (EMPZ.CNSEMPZ.lng() == number) return true;
  return false;
}

}  // namespace qt1cv
