#include "module/calendars/period_select.h"

#include "module/calendars/period_list.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

// The agreement's code and name are taken once, as the window opens: the list ranges on that
// code and the header shows it, while the agreement of each row is read into the CNV buffer as
// the rows load (cleared when CNV does not hold it).
void runPeriodSelect(const std::string& procedure, PeriodsListed listed) {
  std::string agreement = CNV.CONVENIO.clip();
  std::string name = CNV.DESCRIPCION.clip();

  Window w("Calendarios de Facturación");
  w.setHelp(procedure);
  w.addString("?CNV:CONVENIO", Binding(agreement, 20), "@s20");
  w.addString("?CNV:DESCRIPCION", Binding(name, 100), "@s30");
  w.addList("?Browse:1", periodColumns("Periodo", {{"Descripcion", "", "@s30", 30},
                                                    {"Estado", "", "@s1", 3},
                                                    {"Fecha Inicial", "Fecha", "@d6.", 10},
                                                    {"Fecha Final", "Fecha", "@d6.", 10},
                                                    {"Mensaje", "", "@s60", 60}}));
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por Período", "?CurrentTab");
  addPeriodEntries(w, "?Tab:1");
  w.addButton("?Select:2", "&Seleccionar");
  w.addButton("?Close", "Salir");
  w.addButton("?Help", "Ayuda");

  WindowManager m(w, procedure);
  ModuleWindow furniture(m, /*minimumSize=*/false);
  m.addFile(Relate.CNV);
  m.setControlNames({"?CPV:ANO", "?CPV:MES", "?CPV:PERIODO", "?Select:2", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);

  BrowseClass b(m, "?Browse:1", Access.CPV);
  b.SetSelectControl("?Select:2");
  b.AddSortOrder(CPV.CPVLLAVE);
  b.AddRange(CPV.CONVENIO, [&agreement] { return Value(agreement); });
  b.AddEntryLocator("?CPV:ANO");
  if (listed == PeriodsListed::Open) b.SetSqlFilter(SqlText("(CPV.ESTADO = '')"));
  b.AddDisplayLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, CPV.CONVENIO);
  for (Field* f : {&CPV.ANO, &CPV.MES, &CPV.PERIODO, &CPV.DESCRIPCION, &CPV.ESTADO, &CPV.F_INI, &CPV.F_FIN,
                   &CPV.MENSAJE})
    b.AddField(*f);
  runProcedure(m);
}

}  // namespace qt1cv
