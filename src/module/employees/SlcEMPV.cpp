// Qt1cv:SlcEMPV, "Empleados por Convenio": the employees assigned to the agreement in the CNV
// buffer as a select list for the host and other modules; called to select, it leaves the chosen
// assignment in the EMPV buffer. Its help is the employee browse's.
#include "module/employees/employee_lists.h"
#include "module/employees/employees.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

void SlcEMPV() {
  Window w("Empleados por Convenio");
  w.setHelp("Qt1cv:BrwEmpv");
  addAgreementEmployeesTop(w);
  w.addList("?Browse:1", {{"Empleado", "", "@s20", 20},
                          {"Nombre", "", "@s40", 40},
                          {"Inicial", "Fecha", "@d6.", 10},
                          {"Final", "Fecha", "@d6.", 10},
                          {"Estado", "", "@s1", 6},
                          {"", "", "@s20", 0}});
  w.addButton("?Select", "&Seleccionar").in("?Tab:1");
  addCloseAndHelp(w);

  WindowManager m(w, "Qt1cv:SlcEMPV");
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.addFile(Relate.CNV);
  m.addFile(Relate.EMP);
  m.setControlNames({"?EMPV:EMPLEADO", "?Select", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);

  AgreementEmployeesList b(m);
  b.AddField(EMPV.EMPLEADO);
  b.AddField(b.name());
  for (Field* f : {&EMPV.F_INI, &EMPV.F_FIN, &EMPV.ESTADO, &EMPV.CONVENIO}) b.AddField(*f);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:SLCEMPV@F", SlcEMPV);

}  // namespace qt1cv
