// Qt1cv:BrwCPVCVN, "Calendarios de Proceso": the calendar of one agreement, the one in the CNV
// buffer when the window opens (the hub of the agreement opens it). Its code and name are taken
// then, once: the list ranges on that code, a new period gets it, and the header shows it, while
// the agreement of each row is still read into the CNV buffer as the rows load. Insert, change and
// delete run the period form (procedure 1).
#include <string>

#include "module/calendars/calendars.h"
#include "module/calendars/period_list.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

void BrwCPVCVN() {
  std::string agreement = CNV.CONVENIO.clip();
  std::string name = CNV.DESCRIPCION.clip();

  Window w("Calendarios de Proceso");
  w.setHelp("Qt1cv:BrwCPVCVN");
  w.addString("?CNV:CONVENIO", Binding(agreement, 20), "@s20");
  w.addString("?CNV:DESCRIPCION", Binding(name, 100), "@s30");
  w.addList("?Browse:1", periodColumns("Período", {{"Descripcion", "", "@s30", 30},
                                                    {"Covenio", "Estados", "@s1", 3},
                                                    {"Nomina", "Estados", "@s1", 3},
                                                    {"Fecha Inicial", "Fecha", "@d6.", 10},
                                                    {"Fecha Final", "Fecha", "@d6.", 10},
                                                    {"Mensaje", "", "@s60", 60}}))
      .status("Calendarios de Proceso ");
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por Período", "?CurrentTab");
  addPeriodEntries(w, "?Tab:1");
  addBrowseButtons(w);

  WindowManager m(w, "Qt1cv:BrwCPVCVN");
  ModuleWindow furniture(m, /*minimumSize=*/false);
  m.addFile(Relate.CNV);
  m.setControlNames({"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CPV:ANO", "?CPV:MES", "?CPV:PERIODO",
                     "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, frmCPVCVN);

  BrowseClass b(m, "?Browse:1", Access.CPV);
  b.SetSelectControl("?Select:2");
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  b.SetUpdateProcedure(1);
  b.AddSortOrder(CPV.CPVLLAVE);
  b.AddRange(CPV.CONVENIO, [&agreement] { return Value(agreement); });
  b.AddEntryLocator("?CPV:ANO");
  b.AddDisplayLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, CPV.CONVENIO);
  for (Field* f : {&CPV.ANO, &CPV.MES, &CPV.PERIODO, &CPV.DESCRIPCION, &CPV.ESTADO, &CPV.ESTADO_NOM, &CPV.F_INI,
                   &CPV.F_FIN, &CPV.MENSAJE})
    b.AddField(*f);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWCPVCVN@F", BrwCPVCVN);

}  // namespace qt1cv
