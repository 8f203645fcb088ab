/*
 * Supplies the two lists over EMPV, the employees of one agreement and the agreements of one
 * employee, with the window parts and columns that go with them. Each list is limited by the code
 * in a master buffer (CNV or EMP), which must be loaded before the list is read.
 */
#include "module/employees/employee_lists.h"

#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

void addAgreementEmployeesTop(Window& w) {
  w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20");
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30");
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por  &Empleado", "?CurrentTab");
  w.addEntry("?EMPV:EMPLEADO", EMPV.EMPLEADO, "@s20").in("?Tab:1");
}

std::string employeeDisplayName(const std::string& first, const std::string& second) {
  return cutToWidth(clip(first) + " " + clip(second), 160);
}

AgreementEmployeesList::AgreementEmployeesList(WindowManager& manager) : BrowseClass(manager, "?Browse:1", Access.EMPV) {
  SetSelectControl("?Select", /*hide=*/false);
  AddSortOrder(EMPV.EMPVLLAVE1);
  AddRange(EMPV.CONVENIO, CNV.CONVENIO);
  AddEntryLocator("?EMPV:EMPLEADO");
}

// The name is built here, not in the shared global that other threads write their progress
// into, so a row always shows its own employee's name.
void AgreementEmployeesList::SetQueueRecord() {
  // The lookup brings the row's employee into EMP, so it must precede the name; the base call
  // comes last because it fills the row from the fields, name_ among them.
  DisplayColumnLookup(Access.EMP, EMP.EMPLLAVE, EMP.EMPLEADO, EMPV.EMPLEADO);
  name_ = employeeDisplayName(EMP.NOMBRE1.str(), EMP.NOMBRE2.str());
  GLO.NMBEMP = name_;
  BrowseClass::SetQueueRecord();
}

void addByAgreementTab(Window& w) {
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por  &Convenio", "?CurrentTab");
}

std::vector<ColumnState> employeeAssignmentColumns() {
  // Columns pair by position with the fields EmployeeAssignmentsList adds, ten of each; the last,
  // of width 0, carries the employee code.
  return {{"Convenio", "", "@s20", 20},
          {"Descripción", "", "@s30", 30},
          {"Antigüedad", "Fecha", "@d6.", 10},
          {"Retiro", "Fecha", "@d6.", 10},
          {"Inicial", "Fecha Convenio", "@d6.", 10},
          {"Final", "Fecha Convenio", "@d6.", 10},
          {"Estado", "", "@s1", 6},
          {"Centro de Costo", "", "@s20", 20},
          {"Departamento", "", "@s20", 20},
          {"", "", "@s20", 0}};
}

bool AssignmentOfEmployeeInBuffer() {
  // The blank test keeps two empty buffers from counting as a match.
  return !isBlank(EMPV.EMPLEADO.str()) && EMPV.EMPLEADO.clip() == EMP.EMPLEADO.clip();
}

EmployeeAssignmentsList::EmployeeAssignmentsList(WindowManager& manager, const std::string& list)
    : BrowseClass(manager, list, Access.EMPV) {
  AddSortOrder(EMPV.EMPVLAVE);
  AddRange(EMPV.EMPLEADO, EMP.EMPLEADO);
  AddStepLocator();
  AddDisplayLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, EMPV.CONVENIO);
  for (Field* f : {&EMPV.CONVENIO, &CNV.DESCRIPCION, &EMPV.F_ANTIGUEDAD, &EMPV.F_RETIRO, &EMPV.F_INI, &EMPV.F_FIN,
                   &EMPV.ESTADO, &EMPV.CCOSTO, &EMPV.DPTO, &EMPV.EMPLEADO})
    AddField(*f);
}

Level EmployeeAssignmentsList::TakeEvent() {
  // The base runs first, so the row count tested afterwards is current.
  Level l = BrowseClass::TakeEvent();
  forgetWhenEmpty();
  return l;
}

void EmployeeAssignmentsList::Reset(bool force) {
  BrowseClass::Reset(force);
  forgetWhenEmpty();
}

void EmployeeAssignmentsList::forgetWhenEmpty() {
  // An already blank buffer returns early, which spares a redraw at every event while the list is
  // empty. Otherwise the last assignment shown would stay in EMPV with no row behind it.
  if (rowCount() != 0 || (isBlank(EMPV.EMPLEADO.str()) && isBlank(EMPV.CONVENIO.str()))) return;
  EMPV.clear();
  window().display();
}

}  // namespace qt1cv
