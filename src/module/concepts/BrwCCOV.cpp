// Qt1cv:BrwCCOV, "Estructura Administrativa  por Convenios": every agreement's structure codes, by
// relation or by agreement. The frame starts it on a thread of its own; codes are kept with the
// full structure-code form.
#include "module/concepts/concepts.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

void BrwCCOV() {
  Window w("Estructura Administrativa  por Convenios");
  w.setHelp("Qt1cv:BrwCCOV");
  w.addList("?Browse:1", {{"Convenio", "", "@s20", 20},
                          {"Relacion", "", "@s20", 20},
                          {"Estructura", "", "@s20", 20},
                          {"Codigo", "Equivalente", "@s20", 20, Align::Right},
                          {"Descripción", "Equivalente", "@s30", 30},
                          {"Politica Contable", "", "@s16", 16}});
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por Estructura", "?CurrentTab");
  addPromptedEntry(w, "Estructura :", "?CCOV:CODIGO", CCOV.CODIGO, "@s20", "?Tab:1");
  w.addTab("?Tab:2", "Por Convenio", "?CurrentTab");
  addPromptedEntry(w, "Convenio : ", "?CCOV:CONVENIO", CCOV.CONVENIO, "@s20", "?Tab:2");
  addBrowseButtons(w);

  WindowManager m(w, "Qt1cv:BrwCCOV");
  ModuleWindow furniture(m, /*minimumSize=*/true);
  for (RelationManager* file : {&Relate.CCOV, &Relate.CNV, &Relate.DTR, &Relate.DTS, &Relate.DTX}) m.addFile(*file);
  m.setControlNames({"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CCOV:CODIGO", "?CCOV:CONVENIO", "?Close",
                     "?Help"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, FrmCCOV);

  BrowseClass b(m, "?Browse:1", Access.CCOV);
  b.SetSelectControl("?Select:2");
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  b.SetUpdateProcedure(1);
  b.AddSortOrder(CCOV.CCOVLLAVE1);  // tab "Por Convenio"
  b.AddEntryLocator("?CCOV:CONVENIO");
  b.AddSortOrder(CCOV.CCOVLLAVE);  // tab "Por Estructura" and any other: the text locates a relation
  b.AddEntryLocator("?CCOV:CODIGO");
  for (Field* f : {&CCOV.CONVENIO, &CCOV.INDICETRC, &CCOV.CODIGO, &CCOV.CODIGO_EQV, &CCOV.DESCRIPCION,
                   &CCOV.POL_CONTABLE})
    b.AddField(*f);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWCCOV@F", BrwCCOV);

}  // namespace qt1cv
