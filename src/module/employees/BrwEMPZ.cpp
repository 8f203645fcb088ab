// Qt1cv:BrwEMPZ, "Empleados para rotar por Convenio": the rotation records of the assignment in
// the EMPV buffer (its employee and agreement), opened by "Rotación" of the employee's agreements.
// Insert, change and delete run the rotation form (procedure 1) as the user's rights allow; no
// insert is offered while the EMPV buffer holds no assignment of the employee in EMP.
#include "module/employees/employee_forms.h"
#include "module/employees/employee_lists.h"
#include "module/employees/employees.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

void BrwEMPZ() {
  Window w("Empleados para rotar por Convenio");
  w.setHelp("Qt1cv:BrwEmpvCNV");
  w.addList("?Browse:1", {{"Convenio", "", "@s20", 20},
                          {"Descripción", "", "@s30", 30},
                          {"Fecha Antigüedad", "Fecha", "@d6.", 10},
                          {"Fecha de Retiro", "Fecha", "@d6.", 10},
                          {"Fecha Inicial", "Fecha Convenio", "@d6.", 10, Align::Right, Align::Center},
                          {"Fecha Final", "Fecha Convenio", "@d6.", 10, Align::Right, Align::Center},
                          {"Estado", "", "@s1", 6},
                          {"Centro de Costo", "", "@s20", 20},
                          {"Departamento", "", "@s20", 20},
                          {"", "", "@s20", 0},
                          {"", "", "@n-14", 0}});
  addUpdateButtons(w);
  addByAgreementTab(w);
  w.addButton("?Select", "&Seleccionar").in("?Tab:1");
  addCloseAndHelp(w);

  WindowManager m(w, "Qt1cv:BrwEMPZ");
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.addFile(Relate.CNV);
  m.addFile(Relate.EMPZ);
  m.setControlNames({"?Insert:3", "?Change:3", "?Delete:3", "?Select", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, FrmEMPZ);

  // The assignment's employee and agreement are the first two components of the key, so both
  // are ranges: only the assignment's own rotation records are read.
  BrowseClass b(m, "?Browse:1", Access.EMPZ);
  b.SetSelectControl("?Select", /*hide=*/false);
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  b.SetUpdateProcedure(1);
  b.AddSortOrder(EMPZ.EMPZLLAVE);
  b.AddRange(EMPZ.EMPLEADO, EMPV.EMPLEADO);
  b.AddEqualityFilter(EMPZ.CONVENIO, EMPV.CONVENIO);
  b.AddStepLocator();
  b.AddDisplayLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, EMPZ.CONVENIO);
  for (Field* f : {&EMPZ.CONVENIO, &CNV.DESCRIPCION, &EMPZ.F_ANTIGUEDAD, &EMPZ.F_RETIRO, &EMPZ.F_INI, &EMPZ.F_FIN,
                   &EMPZ.ESTADO, &EMPZ.CCOSTO, &EMPZ.DPTO, &EMPZ.EMPLEADO, &EMPZ.CNSEMPZ})
    b.AddField(*f);
  // Rotation records belong to an assignment of the employee: without one there is nothing to add.
  m.onOpened([&b] {
    if (!AssignmentOfEmployeeInBuffer()) b.WithdrawInsert();
  });
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWEMPZ@F", BrwEMPZ);

}  // namespace qt1cv
