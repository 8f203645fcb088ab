// The code tables an employee's data names: payroll types and classes with their payrolls,
// vacation classes, labour and union relations, contract types, retirement reasons, schedules,
// shifts, sections, branches, contributor types, bank branches and employee groupings.
#include <tuple>

#include "platform/datamodule/demo/loader.h"
#include "platform/datamodule/files.h"

namespace qt1cv::demo {

namespace {

// A payroll is told by type and kind together: type 01 has two kinds and kind 01 occurs under two
// types. Each type must be among the TNM rows and each kind among the CNM rows added below, and
// the pairs employees name in payrollType and payrollClass must be listed here.
struct Payroll {
  const char* type;
  const char* kind;
  const char* description;
};
const Payroll kPayrolls[] = {
    {"01", "01", "Quincenal Ordinaria"},
    {"01", "02", "Quincenal Especial"},
    {"02", "01", "Mensual Ordinaria"},
};

void addPayrolls(Loader& load) {
  // The two fields passed must belong to the buffer of the file passed, since the loader clears
  // that buffer before each row and then looks the key up in it.
  addCodeRows(load, Access.TNM, TNM.TNMLLAVE, TNM.TIPO, TNM.DESCRIPCION, {{"01", "Quincenal"}, {"02", "Mensual"}});
  addCodeRows(load, Access.CNM, CNM.CNMLLAVE, CNM.CODIGO, CNM.DESCRIPCION, {{"01", "Ordinaria"}, {"02", "Especial"}});
  for (const auto& p : kPayrolls)
    load.add(Access.NOM, NOM.NOMLLAVE, [&] {
      NOM.TIPO = p.type;
      NOM.CLASE = p.kind;
      NOM.DESCRIPCION = p.description;
    });
  addCodeRows(load, Access.TVA, TVA.TVALLAVE, TVA.CODIGO, TVA.DESCRIPCION,
              {{"01", "Vacaciones Disfrutadas"}, {"02", "Vacaciones Compensadas"}});
}

void addRelations(Loader& load) {
  // Code 01 is the labour relation fillEmployeeData gives each employee, and the general
  // parameters name it too.
  addCodeRows(load, Access.REL, REL.RELLLAVE, REL.CODIGO, REL.DESCRIPCION,
              {{"01", "Contrato Laboral"}, {"02", "Aprendizaje"}});
  // Employees are filled with NS; SI is named only by the second ASEADORA salary in
  // kTradeSalaries.
  addCodeRows(load, Access.RSI, RSI.RSILLAVE, RSI.CODIGO, RSI.DESCRIPCION,
              {{"NS", "No Sindicalizado"}, {"SI", "Sindicalizado"}});
  // fillEmployeeData compares the contract with TF to decide on an end date, so that code cannot
  // be renamed here alone.
  addCodeRows(load, Access.CTB, CTB.CTBLLAVE, CTB.CODIGO, CTB.DESCRIPCION,
              {{"TI", "Termino Indefinido"}, {"TF", "Termino Fijo"}, {"OL", "Obra o Labor"}});
  addCodeRows(load, Access.MTR, MTR.MTRLLAVE, MTR.CODIGO, MTR.DESCRIPCION,
              {{"01", "Renuncia Voluntaria"}, {"02", "Terminacion de Contrato"}, {"03", "Mutuo Acuerdo"}});
  addCodeRows(load, Access.TCOT, TCOT.TCOTLLAVE, TCOT.CODIGO, TCOT.DESCRIPCION,
              {{"01", "Dependiente"}, {"12", "Aprendiz en Etapa Lectiva"}});
}

void addWorkplace(Loader& load) {
  addCodeRows(load, Access.HOR, HOR.HORLLAVE, HOR.CODIGO, HOR.DESCRIPCION,
              {{"H1", "Diurno 7:00 a 16:00"}, {"H2", "Nocturno 22:00 a 6:00"}});
  addCodeRows(load, Access.TUR, TUR.TURLLAVE, TUR.CODIGO, TUR.DESCRIPCION,
              {{"T1", "Turno Manana"}, {"T2", "Turno Tarde"}, {"T3", "Turno Noche"}});
  // S1 and S2, like BOG and MED below, are also structure codes of the levels Seccion and
  // Sucursal, with the same descriptions; a change belongs in both places.
  addCodeRows(load, Access.SEC, SEC.SECLLAVE, SEC.CODIGO, SEC.DESCRIPCION,
              {{"S1", "Seccion Norte"}, {"S2", "Seccion Sur"}});
  addCodeRows(load, Access.SCI, SCI.SCILLAVE, SCI.CODIGO, SCI.DESCRIPCION, {{"BOG", "Bogota"}, {"MED", "Medellin"}});
}

void addBanksAndGroupings(Loader& load) {
  // Only the first row spells out std::tuple: the list takes its element type from it, and the
  // plain braced rows convert to that type. Branch 01 occurs under banks 01 and 07, so a branch
  // code means something only with its bank.
  for (auto [bank, branch, name] : {std::tuple{"01", "01", "Banco Andino - Principal"},
                                    {"01", "02", "Banco Andino - Chapinero"},
                                    {"07", "01", "Banco del Valle - Centro"}})
    load.add(Access.BCU, BCU.BCULLAVE, [&] {
      BCU.BANCO = bank;
      BCU.SUCURSAL = branch;
      BCU.DESCRIPCION = name;
    });
  addCodeRows(load, Access.AGR, AGR.AGRLLAVE, AGR.AGRUPACION, AGR.DESCRIPCION,
              {{"ZONAS", "Zonas de Trabajo"}, {"CARGOS", "Cargos Operativos"}});
  // The grouping of each row must be one of the AGR rows just added: ZONAS gets two details and
  // CARGOS one.
  for (auto [grouping, code, name] : {std::tuple{"ZONAS", "NORTE", "Zona Norte"},
                                      {"ZONAS", "SUR", "Zona Sur"},
                                      {"CARGOS", "ASEO", "Personal de Aseo"}})
    load.add(Access.AGD, AGD.AGDLLAVE, [&] {
      AGD.AGRUPACION = grouping;
      AGD.CODIGO = code;
      AGD.DESCRIPCION = name;
    });
}

}  // namespace

void addEmployeeCodes(Loader& load) {
  addPayrolls(load);
  addRelations(load);
  addWorkplace(load);
  addBanksAndGroupings(load);
}

}  // namespace qt1cv::demo
