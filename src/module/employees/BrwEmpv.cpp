// Qt1cv:BrwEmpv, "Empleados por Convenio": the employees assigned to the agreement in the CNV
// buffer, opened by the agreement's complementary-data window. Insert, change and delete run the
// assignment form of the agreement (procedure 1) as the user's rights allow; called to select, it
// leaves the chosen assignment in the EMPV buffer.
#include "module/employees/employee_forms.h"
#include "module/employees/employee_lists.h"
#include "module/employees/employees.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

void BrwEmpv() {
  Window w("Empleados por Convenio");
  w.setHelp("Qt1cv:BrwEmpv");
  addAgreementEmployeesTop(w);
  w.addList("?Browse:1", {{"Empleado", "", "@s20", 20},
                          {"Nombre", "", "@s40", 40},
                          {"Antigüedad", "Fechas", "@d6.", 10},
                          {"Retiro", "Fechas", "@d6.", 10},
                          {"EMP", "Estados", "@s1", 4},
                          {"EMPV", "Estados", "@s1", 4},
                          {"Tipo", "Nomina", "@s2", 4},
                          {"Clase", "Nomina", "@s2", 5},
                          {"Final", "Fecha", "@d6.", 10},
                          {"Inicial", "Fecha", "@d6.", 10},
                          {"", "", "@s20", 0}});
  addUpdateButtons(w);
  w.addButton("?Select", "&Seleccionar").in("?Tab:1");
  addCloseAndHelp(w);

  WindowManager m(w, "Qt1cv:BrwEmpv");
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.addFile(Relate.CNV);
  m.addFile(Relate.EMP);
  m.setControlNames({"?Insert:3", "?Change:3", "?Delete:3", "?EMPV:EMPLEADO", "?Select", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, FrmEmpv);

  AgreementEmployeesList b(m);
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  b.SetUpdateProcedure(1);
  b.AddField(EMPV.EMPLEADO);
  b.AddField(b.name());
  for (Field* f : {&EMPV.F_ANTIGUEDAD, &EMPV.F_RETIRO, &EMP.ESTADO, &EMPV.ESTADO, &EMPV.TIPO_NOM, &EMPV.CLASE_NOM,
                   &EMPV.F_FIN, &EMPV.F_INI, &EMPV.CONVENIO})
    b.AddField(*f);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWEMPV@F", BrwEmpv);

}  // namespace qt1cv
