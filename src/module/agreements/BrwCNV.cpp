// Qt1cv:BrwCNV, "Convenios de Facturacion": the browse of the billing agreements, the entry point
// of the agreement master. Insert, change and delete run the agreement form (procedure 1) as the
// user's rights allow; "Datos Complementarios" opens the hub of the highlighted agreement. Called
// to select (the contract form, the concept form) it is their agreement lookup.
#include "module/agreements/agreement_list.h"
#include "module/agreements/agreements.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

void BrwCNV() {
  Window w("Convenios de Facturacion");
  w.setHelp("Qt1cv:BrwCNV");
  w.addList("?Browse:1", {{"Convenio", "", "@s20", 20},
                          {"Descripción", "", "@s30", 30},
                          {"Del", "Vigencia", "@d6.", 10},
                          {"Al", "Vigencia", "@d6.", 10},
                          {"Política de Facturación", "", "@s8", 8},
                          {"Formato", "", "@s8", 8},
                          {"Estructura Admisnistrativa :", "", "@s20", 20},
                          {"Esatdo", "", "@s1", 6},
                          {"Cupo", "", "@n10.2", 10, Align::Right}});
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por Convenio", "?CurrentTab");
  addPromptedEntry(w, "Convenio :", "?CNV:CONVENIO", CNV.CONVENIO, "@s20", "?Tab:1");
  w.addTab("?Tab:2", "Por Descripcion", "?CurrentTab");
  addPromptedEntry(w, "Descripción :", "?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30", "?Tab:2");
  addBrowseButtons(w);
  w.addButton("?Button7", "Datos Complementarios");

  WindowManager m(w, "Qt1cv:BrwCNV");
  ModuleWindow furniture(m, /*minimumSize=*/false);
  m.addFile(Relate.CNV);
  m.setControlNames({"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CNV:CONVENIO", "?CNV:DESCRIPCION", "?Close",
                     "?Help", "?Button7"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, frmCNV);
  m.addButtonCall("?Button7", WinCNV);

  BrowseClass b(m, "?Browse:1", Access.CNV);
  b.SetSelectControl("?Select:2");
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  b.SetUpdateProcedure(1);
  addAgreementOrders(b);
  for (Field* f : {&CNV.CONVENIO, &CNV.DESCRIPCION, &CNV.FECHA_INI, &CNV.FECHA_FIN, &CNV.POLITICA, &CNV.FORMATO,
                   &CNV.INDICETRC, &CNV.ESTADO, &CNV.CUPO})
    b.AddField(*f);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWCNV@F", BrwCNV);

}  // namespace qt1cv
