// QT1CV:SLCOFI, "Consulta de Oficios": the trade catalogue lookup, by code or by description,
// listing only the trades the user may see. The user narrows it with a query by example and
// orders it by clicking the column headers. Called to select (the trade form) it leaves the
// chosen trade in the OFI buffer.
#include "module/frame/exports.h"
#include "module/frame/module.h"
#include "module/frame/module_window.h"
#include "module/parameters/parameters.h"
#include "platform/calc/row_visibility.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/query.h"
#include "runtime/ui/sort_header.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

void SLCOFI() {
  Window w("Consulta de Oficios");
  w.addList("?Browse:1", {{"Oficio", "", "@s20", 20},
                          {"Descripción", "", "@s150", 40},
                          {"Número", "Puestos", "@n4", 6},
                          {"Ocupados", "Puestos", "@n4", 8},
                          {"Nivel del Oficio", "", "@s12", 12},
                          {"Porcentaje de Costo", "", "@n10.2", 10},
                          {"Porcentaje de Gasto", "", "@n10.2", 10}})
      .status("Browsing Records");
  w.addButton("?Select:2", "&Seleccionar");
  w.addButton("?Query", "&Buscar");
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:2", "Por Oficio", "?CurrentTab");
  addPromptedEntry(w, "Oficio:", "?OFI:OFICIO", OFI.OFICIO, "@s20", "?Tab:2").status("Código del Oficio");
  w.addTab("?Tab:3", "Por Descripcion", "?CurrentTab");
  addPromptedEntry(w, "Descripción:", "?OFI:DESCRIPCION", OFI.DESCRIPCION, "@s40", "?Tab:3")
      .status("Descripción del Oficio");
  w.addButton("?Close", "Salir");
  w.addButton("?Help", "Ayuda");

  WindowManager m(w, "QT1CV:SLCOFI");
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.addFile(Relate.OFI);
  m.setControlNames({"?Select:2", "?Query", "?OFI:OFICIO", "?OFI:DESCRIPCION", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);

  BrowseClass b(m, "?Browse:1", Access.OFI);
  b.SetSelectControl("?Select:2");
  b.AddSortOrder(OFI.OFILLAVE1);  // order 1: tab "Por Descripcion"
  b.AddEntryLocator("?OFI:DESCRIPCION");
  b.AddSortOrder(OFI.OFILLAVE);  // order 2: tab "Por Oficio" and any other
  b.AddEntryLocator("?OFI:OFICIO");
  for (Binding f : {Binding(OFI.OFICIO), Binding(OFI.DESCRIPCION), Binding(OFI.NRO_PLAZAS), Binding(OFI.OCUPADAS),
                    Binding(OFI.NIVELOF), Binding(OFI.PORC1), Binding(OFI.PORC2)})
    b.AddField(f);
  RowVisibilityFilter(b, kTradeRows, OFI.OFICIO);
  QueryListClass query(m, b, moduleIni(), "OFI", "?Query");
  SortHeaderClass header(m);
  // Set up last, over the browse as it opens: with no place given the sort is neither restored
  // nor saved.
  m.onOpened([&] { header.Init(b, &OFI.OFILLAVE0, false, false, "", ""); });
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:SLCOFI@F", SLCOFI);

}  // namespace qt1cv
