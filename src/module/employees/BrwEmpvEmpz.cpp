// Qt1cv:BrwEmpvEmpz, "Empleados por Convenio": the agreements of the employee in the EMP buffer
// (list 1, kept with the assignment form of the employee) and, on the inner tab "Rotación", the
// rotation records of the highlighted assignment (list 2, kept with the rotation form). The
// update buttons of both lists answer to the rights as one set. Called to select, either list's
// "&Seleccionar" leaves its row in its buffer.
//
// The rotation list follows the highlighted assignment as the list read it, never what was typed
// into the "Convenio :" entry: a rotation record is added to the assignment the user sees, and
// with no assignment there is no rotation list and nothing to add to.
#include "module/employees/employee_forms.h"
#include "module/employees/employee_lists.h"
#include "module/employees/employees.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

void assignmentsTab(Window& w) {
  addByAgreementTab(w);
  addPromptedEntry(w, "Convenio :", "?EMPV:CONVENIO", EMPV.CONVENIO, "@s20", "?Tab:1");
  w.addButton("?Select", "&Seleccionar").in("?Tab:1");
  w.addList("?Browse:1", employeeAssignmentColumns()).in("?Tab:1");
  addUpdateButtons(w, "?Tab:1");
}

void rotationsTab(Window& w) {
  w.addSheet("?Sheet2").in("?Tab:1");
  w.addTab("?Tab:2", "Rotación", "?Sheet2");
  w.addList("?Browse:2", {{"Consecutivo", "", "@n-14", 14, Align::Right},
                          {"Antigüedad", "Fechas", "@d6.", 10},
                          {"Retiro", "Fechas", "@d6.", 10},
                          {"Estado", "", "@s1", 6},
                          {"Departamento", "", "@s20", 20},
                          {"Centro de Costo", "", "@s20", 20},
                          {"Area", "", "@s20", 20},
                          {"Salario", "", "@n11", 11},
                          {"", "", "@s20", 0},
                          {"", "", "@s20", 0}})
      .in("?Tab:2");
  w.addButton("?Select:2", "&Seleccionar").in("?Tab:2");
  addUpdateButtons(w, "?Tab:2", "?Insert", "?Change", "?Delete");
}

Value highlightedOr(const BrowseClass& list, const Field& field) {
  return list.highlighted(field).value_or(Value(std::string()));
}

}  // namespace

void BrwEmpvEmpz() {
  Window w("Empleados por Convenio");
  w.setHelp("Qt1cv:BrwEmpvCNV");
  assignmentsTab(w);
  rotationsTab(w);
  addCloseAndHelp(w);

  WindowManager m(w, "Qt1cv:BrwEmpvEmpz");
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.addFile(Relate.CNV);
  m.addFile(Relate.EMP);
  m.addFile(Relate.EMPZ);
  m.setControlNames({"?Insert:3", "?Change:3", "?Delete:3", "?EMPV:CONVENIO", "?Select", "?Select:2", "?Insert",
                     "?Change", "?Delete", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);

  EmployeeAssignmentsList assignments(m, "?Browse:1");
  assignments.SetSelectControl("?Select", /*hide=*/false);
  assignments.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  assignments.SetUpdateProcedure(1);

  // The highlighted assignment's agreement and employee are the first two components of the key:
  // both are ranges, so only that assignment's rotation records are read.
  BrowseClass rotations(m, "?Browse:2", Access.EMPZ);
  rotations.SetSheet("?Sheet2");
  rotations.SetSelectControl("?Select:2", /*hide=*/false);
  rotations.SetUpdateControls("?Insert", "?Change", "?Delete");
  rotations.SetUpdateProcedure(2);
  rotations.AddSortOrder(EMPZ.EMPZLLAVE1);
  rotations.AddRange(EMPZ.CONVENIO, [&] { return highlightedOr(assignments, EMPV.CONVENIO); });
  rotations.AddRange(EMPZ.EMPLEADO, [&] { return highlightedOr(assignments, EMPV.EMPLEADO); });
  rotations.SetFilter([&] { return assignments.rowCount() > 0; });
  rotations.AddStepLocator();
  for (Field* f : {&EMPZ.CNSEMPZ, &EMPZ.F_ANTIGUEDAD, &EMPZ.F_RETIRO, &EMPZ.ESTADO, &EMPZ.DPTO, &EMPZ.CCOSTO,
                   &EMPZ.AREA, &EMPZ.SALARIO, &EMPZ.EMPLEADO, &EMPZ.CONVENIO})
    rotations.AddField(*f);

  m.addCall(1, FrmEmpvCNV);
  m.addCall(2, [&] {
    if (assignments.rowCount() != 0) assignments.UpdateViewRecord();  // the highlighted one, whatever was typed
    if (!AssignmentOfEmployeeInBuffer()) {
      GlobalResponse = RequestCancelled;
      return;
    }
    FrmEMPZ();
  });
  m.onOpened([&] { furniture.toolbar.SetTarget(rotations); });
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWEMPVEMPZ@F", BrwEmpvEmpz);

}  // namespace qt1cv
