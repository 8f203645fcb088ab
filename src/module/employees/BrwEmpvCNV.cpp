// Qt1cv:BrwEmpvCNV, "Empleados por Convenio": the agreements of the employee in the EMP buffer,
// one row per assignment. Insert, change and delete run the assignment form of the employee
// (procedure 1) as the user's rights allow; "Rotación" opens the rotation records of the
// highlighted assignment.
#include "module/employees/employee_forms.h"
#include "module/employees/employee_lists.h"
#include "module/employees/employees.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

void BrwEmpvCNV() {
  Window w("Empleados por Convenio");
  w.setHelp("Qt1cv:BrwEmpvCNV");
  w.addList("?Browse:1", employeeAssignmentColumns());
  addUpdateButtons(w);
  addByAgreementTab(w);
  w.addButton("?Button6", "Rotación").in("?Tab:1");
  addCloseAndHelp(w);

  WindowManager m(w, "Qt1cv:BrwEmpvCNV");
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.addFile(Relate.CNV);
  m.addFile(Relate.EMP);
  m.setControlNames({"?Insert:3", "?Change:3", "?Delete:3", "?Button6", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, FrmEmpvCNV);
  m.addButtonCall("?Button6", BrwEMPZ);

  EmployeeAssignmentsList b(m, "?Browse:1");
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  b.SetUpdateProcedure(1);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWEMPVCNV@F", BrwEmpvCNV);

}  // namespace qt1cv
