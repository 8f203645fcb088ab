// Qt1cv:BrwCPV, "Calendarios de Proceso": the periods of every agreement, by agreement (tab
// "Por  Nómina") or by period (tab "Por Período"), with each agreement's name as the rows load
// (blank when CNV does not hold it). The module frame starts it on a thread of its own; called to
// select, it answers the highlighted period. Insert, change and delete run the period form
// (procedure 1).
#include "module/calendars/calendars.h"
#include "module/calendars/period_list.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

void BrwCPV() {
  Window w("Calendarios de Proceso");
  w.setHelp("Qt1cv:BrwCPV");
  std::vector<ColumnState> columns{{"Convenio", "", "@s20", 20}, {"Descripción", "", "@s30", 30}};
  for (auto& c : periodColumns("Período", {{"Descripcion", "", "@s30", 30},
                                           {"Estado", "", "@s1", 3},
                                           {"Fecha Inicial", "Fecha", "@d6.", 10},
                                           {"Fecha Final", "Fecha", "@d6.", 10},
                                           {"Mensaje", "", "@s60", 60}}))
    columns.push_back(c);
  w.addList("?Browse:1", columns).status("Calendarios de Proceso ");
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por  Nómina", "?CurrentTab");
  addPromptedEntry(w, "Convenio :", "?CPV:CONVENIO", CPV.CONVENIO, "@s20", "?Tab:1");
  w.addTab("?Tab:2", "Por Período", "?CurrentTab");
  addPeriodEntries(w, "?Tab:2");
  addBrowseButtons(w);

  WindowManager m(w, "Qt1cv:BrwCPV");
  ModuleWindow furniture(m, /*minimumSize=*/false);
  m.addFile(Relate.CNV);
  m.setControlNames({"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CPV:CONVENIO", "?CPV:ANO", "?CPV:MES",
                     "?CPV:PERIODO", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, frmCPV);

  BrowseClass b(m, "?Browse:1", Access.CPV);
  b.SetSelectControl("?Select:2");
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  b.SetUpdateProcedure(1);
  b.AddSortOrder(CPV.CPVLLAVE1);  // tab 2
  b.AddEntryLocator("?CPV:ANO");
  b.SetSqlFilter(SqlText("( )"));  // the by-period order's filter, which names nothing
  b.AddSortOrder(CPV.CPVLLAVE);  // tab 1
  b.AddEntryLocator("?CPV:CONVENIO");
  b.AddDisplayLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, CPV.CONVENIO);
  b.AddField(CPV.CONVENIO);
  b.AddField(CNV.DESCRIPCION);
  for (Field* f : {&CPV.ANO, &CPV.MES, &CPV.PERIODO, &CPV.DESCRIPCION, &CPV.ESTADO, &CPV.F_INI, &CPV.F_FIN,
                   &CPV.MENSAJE})
    b.AddField(*f);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWCPV@F", BrwCPV);

}  // namespace qt1cv
