// Qt1cv:BrwCNVT: the browse of every contract, by number or by description. Insert, change and
// delete run the contract form (procedure 1) as the user's rights allow. Called to select (the
// agreement form, the contract-quote browse, the closing) it leaves the chosen contract in the
// CNVT buffer. Its window shares the agreement browse's caption and help.
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

void BrwCNVT() {
  Window w("Convenios de Facturacion");
  w.setHelp("Qt1cv:BrwCNV");
  w.addList("?Browse:1", {{"Nro de Contrato", "", "@s40", 40},
                          {"Descripción", "", "@s30", 30},
                          {"Fecha Inicial", "Vigencia", "@d6.", 10},
                          {"Fecha Final", "Vigencia", "@d6.", 10, Align::Right},
                          {"Objeto", "", "@s254", 60}});
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por Contrato", "?CurrentTab");
  addPromptedEntry(w, "Contrato :", "?CNVT:NROCONTRATO", CNVT.NROCONTRATO, "@s40", "?Tab:1");
  w.addTab("?Tab:2", "Por Descripcion", "?CurrentTab");
  addPromptedEntry(w, "Descripción :", "?CNVT:DESCRIPCION", CNVT.DESCRIPCION, "@s30", "?Tab:2");
  addBrowseButtons(w);

  WindowManager m(w, "Qt1cv:BrwCNVT");
  ModuleWindow furniture(m, /*minimumSize=*/false);
  m.addFile(Relate.CNVT);
  m.setControlNames({"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CNVT:NROCONTRATO", "?CNVT:DESCRIPCION",
                     "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, frmCNVT);

  BrowseClass b(m, "?Browse:1", Access.CNVT);
  b.SetSelectControl("?Select:2");
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  b.SetUpdateProcedure(1);
  b.AddSortOrder(CNVT.CNVTLLAVE1);  // tab "Por Descripcion"
  b.AddEntryLocator("?CNVT:DESCRIPCION");
  b.AddSortOrder(CNVT.CNVTLLAVE);  // tab "Por Contrato" and any other
  b.AddEntryLocator("?CNVT:NROCONTRATO");
  for (Field* f : {&CNVT.NROCONTRATO, &CNVT.DESCRIPCION, &CNVT.FECHA_INI_DATE, &CNVT.FECHA_FIN_DATE, &CNVT.OBJETO})
    b.AddField(*f);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWCNVT@F", BrwCNVT);

}  // namespace qt1cv
