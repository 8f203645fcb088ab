/*
 * Builds a select window over CNV and runs it until the user picks an agreement or leaves. The
 * window's controls are made first, then the manager and the browse are attached to them by
 * control name, and the caller's restriction is applied last before the run.
 */
#include "module/agreements/agreement_select.h"

#include "module/agreements/agreement_list.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

void runAgreementSelect(const std::string& procedure, const std::function<void(BrowseClass&)>& restrict) {
  Window w("Selecion de Convenios");
  w.setHelp("Qt1cv:SlcCnv");  // the help of both procedures
  w.addList("?Browse:1", {{"Convenio", "", "@s20", 20},
                          {"Descripción", "", "@s30", 30},
                          {"Del", "Vigencia", "@d6.", 10},
                          {"Al", "Vigencia", "@d6.", 10},
                          {"Estrucutura", "", "@s20", 20},
                          {"Política de Facturación", "", "@s8", 8},
                          {"Formato", "", "@s8", 8},
                          {"Politica de Tesoreria", "", "@s9", 9}})
      .status("Browsing Records");
  // These control names must match the ones addAgreementOrders() uses for its locators. The tabs
  // are those of addAgreementTabs(), with status texts on the entries besides.
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por Convenio", "?CurrentTab");
  addPromptedEntry(w, "Convenio : ", "?CNV:CONVENIO", CNV.CONVENIO, "@s20", "?Tab:1").status("CONVENIO");
  w.addTab("?Tab:2", "Por Descripcion", "?CurrentTab");
  addPromptedEntry(w, "Decripción :", "?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30", "?Tab:2").status("DESCRIPCIóN");
  w.addButton("?Select:2", "&Seleccionar");
  w.addButton("?Close", "Salir");
  w.addButton("?Help", "Ayuda");

  WindowManager m(w, procedure);
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.addFile(Relate.CNV);
  m.setControlNames({"?Select:2", "?CNV:CONVENIO", "?CNV:DESCRIPCION", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);

  BrowseClass b(m, "?Browse:1", Access.CNV);
  b.SetSelectControl("?Select:2");
  addAgreementOrders(b);
  // One field for each of the eight columns above, in the same order; INDICETRC, for instance,
  // fills the fifth, "Estrucutura".
  for (Field* f : {&CNV.CONVENIO, &CNV.DESCRIPCION, &CNV.FECHA_INI, &CNV.FECHA_FIN, &CNV.INDICETRC, &CNV.POLITICA,
                   &CNV.FORMATO, &CNV.PLTFCT})
    b.AddField(*f);
  // An empty function leaves the list unrestricted.
  if (restrict) restrict(b);
  runProcedure(m);
}

}  // namespace qt1cv
