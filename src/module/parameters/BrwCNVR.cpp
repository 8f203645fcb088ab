// Qt1cv:BrwCNVR, "Convenio Relación": the browse of every agreement's relations to the company's
// structure levels, by agreement or by level, with the agreement's description read per row.
// Insert, change and delete run the relation form (procedure 1) as the user's rights allow.
// Called to select (the structure-code form) it leaves the chosen relation in the CNVR buffer.
#include "module/agreements/agreements.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

void BrwCNVR() {
  Window w("Convenio Relación");
  w.setHelp("Qt1cv:BrwCNVR");
  w.addList("?Browse:1", {{"Código", "Convenio", "@s20", 20},
                          {"Descripción", "Convenio", "@s30", 30},
                          {"Relacion", "", "@s20", 20}});
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por Convenio", "?CurrentTab");
  addPromptedEntry(w, "Convenio :", "?CNVR:CONVENIO", CNVR.CONVENIO, "@s20", "?Tab:1");
  w.addTab("?Tab:2", "Por Relación", "?CurrentTab");
  addPromptedEntry(w, "Relacion :", "?CNVR:INDICETRC", CNVR.INDICETRC, "@s20", "?Tab:2");
  addBrowseButtons(w);
  w.setText("?Close", "&Salir");
  w.setText("?Help", "&Ayuda");

  WindowManager m(w, "Qt1cv:BrwCNVR");
  ModuleWindow furniture(m, /*minimumSize=*/false);
  m.addFile(Relate.CNV);
  m.setControlNames({"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CNVR:CONVENIO", "?CNVR:INDICETRC",
                     "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, FrmCNVR);

  BrowseClass b(m, "?Browse:1", Access.CNVR);
  b.SetSelectControl("?Select:2");
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  b.SetUpdateProcedure(1);
  b.AddSortOrder(CNVR.CNVRLLAVE1);  // tab "Por Relación"
  b.AddEntryLocator("?CNVR:INDICETRC");
  b.AddSortOrder(CNVR.CNVRLLAVE);  // tab "Por Convenio" and any other
  b.AddEntryLocator("?CNVR:CONVENIO");
  b.AddDisplayLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, CNVR.CONVENIO);
  for (Binding f : {Binding(CNVR.CONVENIO), Binding(CNV.DESCRIPCION), Binding(CNVR.INDICETRC)}) b.AddField(f);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWCNVR@F", BrwCNVR);

}  // namespace qt1cv
