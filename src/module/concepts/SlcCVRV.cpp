// Qt1cv:SlcCVRV, "Consultar Variables Por Concepto": the variables of the concept in the CPTV buffer
// (its agreement and concept), by name; typing a name under "Variable :" locates it. The copy of
// variables chooses its range bounds here; the chosen row is left in the CVRV buffer.
#include "module/concepts/concepts.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

void SlcCVRV() {
  Window w("Consultar Variables Por Concepto");
  w.setHelp("Qt1cv:SlcCVRV");
  w.addString("?CPTV:CPTCNV", CPTV.CPTCNV, "@s4");
  w.addString("?CPTV:DESCRIPCION", CPTV.DESCRIPCION, "@s60");
  w.addList("?Browse:1", {{"Nombre de Variable", "", "@s20", 20},
                          {"Descripción", "", "@s40", 40},
                          {"Relacion", "", "@s2", 2},
                          {"Argumento", "", "@s20", 20},
                          {"Tipo de Variable", "", "@s12", 12},
                          {"Dato", "", "@s20", 20}});
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por &Variable", "?CurrentTab");
  addPromptedEntry(w, "Variable :", "?CVRV:VARIABLE_", CVRV.VARIABLE_, "@s20", "?Tab:1");
  w.addButton("?Select:2", "&Seleccionar");
  w.addButton("?Close", "Salir");
  w.addButton("?Help", "Ayuda");

  WindowManager m(w, "Qt1cv:SlcCVRV");
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.addFile(Relate.CVRV);
  m.setControlNames({"?Select:2", "?CVRV:VARIABLE_", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);

  BrowseClass b(m, "?Browse:1", Access.CVRV);
  b.SetSelectControl("?Select:2");
  b.AddSortOrder(CVRV.CVRVLLAVE);
  // The agreement and concept are the key's first components: the list reads only their rows.
  b.AddRange(CVRV.CONCEPTO, CPTV.CONCEPTO);
  b.AddRange(CVRV.CONVENIO, CPTV.CONVENIO);
  b.AddEntryLocator("?CVRV:VARIABLE_");
  for (Field* f : {&CVRV.VARIABLE_, &CVRV.DESCRIPCION, &CVRV.RELACION, &CVRV.ARGUMENTO, &CVRV.TP_VARIABLE, &CVRV.DATO})
    b.AddField(*f);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:SLCCVRV@F", SlcCVRV);

}  // namespace qt1cv
