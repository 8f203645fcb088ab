// Qt1cv:BrwCCOVCnv, "Estructura Administrativa por Convenio": the structure of the agreement in the
// CNV buffer: its relations to the company's structure levels (list 1, kept with the relation form
// of the agreement) and the codes of the highlighted relation (list 2, kept with the structure-code
// form inside a relation). The agreement's complementary-data window opens it.
#include "module/concepts/concepts.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

namespace {

void relationsSheet(Window& w) {
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por Convenio", "?CurrentTab");
  w.addList("?Browse:1", {{"Relacion", "", "@s20", 20}}).in("?Tab:1");
  addPromptedEntry(w, "Relación :", "?CNVR:INDICETRC", CNVR.INDICETRC, "@s20", "?Tab:1");
  w.addButton("?Select:2", "&Seleccionar").in("?Tab:1");
  w.addButton("?Insert:3", "&Insertar").in("?Tab:1");
  w.addButton("?Change:3", "&Cambiar").in("?Tab:1");
  w.addButton("?Delete:3", "&Borrar").in("?Tab:1");
}

void codesSheet(Window& w) {
  w.addSheet("?Sheet2");
  w.addTab("?Tab:2", "Estructura", "?Sheet2");
  addPromptedEntry(w, "Codigo :", "?CCOV:CODIGO", CCOV.CODIGO, "@s20", "?Tab:2");
  w.addButton("?Insert", "&Insertar").in("?Tab:2");
  w.addButton("?Change", "&Cambiar").in("?Tab:2");
  w.addButton("?Delete", "&Borrar").in("?Tab:2");
  w.addList("?Browse:2", {{"Codigo", "de Nomina", "@s20", 20},
                          {"Descripción", "de Nomina", "@s30", 30},
                          {"Codigo Equivalente", "", "@s20", 20},
                          {"Politica Contable", "", "@s16", 16},
                          {"", "", "@s20", 0},
                          {"", "", "@s20", 0}})
      .in("?Tab:2");
}

}  // namespace

void BrwCCOVCnv() {
  Window w("Estructura Administrativa por Convenio");
  w.setHelp("Qt1cv:BrwCNVR");
  w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20");
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30");
  relationsSheet(w);
  w.addButton("?Close", "&Salir");
  w.addButton("?Help", "&Ayuda");
  codesSheet(w);

  WindowManager m(w, "Qt1cv:BrwCCOVCnv");
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.addFile(Relate.CCOV);
  m.addFile(Relate.CNVR);
  m.setControlNames({"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CNVR:INDICETRC", "?Close", "?Help",
                     "?CCOV:CODIGO", "?Insert", "?Change", "?Delete"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, FrmCNVRCnv);
  m.addCall(2, FrmCCOVn);

  // The relations of the agreement: the agreement is the key's first component, so a range.
  BrowseClass relations(m, "?Browse:1", Access.CNVR);
  relations.SetSelectControl("?Select:2");
  relations.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  relations.SetUpdateProcedure(1);
  relations.AddSortOrder(CNVR.CNVRLLAVE);
  relations.AddRange(CNVR.CONVENIO, CNV.CONVENIO);
  relations.AddEntryLocator("?CNVR:INDICETRC");
  relations.AddField(CNVR.INDICETRC);

  // The codes of the highlighted relation (of the window's agreement), by code.
  BrowseClass codes(m, "?Browse:2", Access.CCOV);
  codes.SetSheet("?Sheet2");
  codes.SetUpdateControls("?Insert", "?Change", "?Delete");
  codes.SetUpdateProcedure(2);
  codes.AddSortOrder(CCOV.CCOVLLAVE1);
  codes.AddRange(CCOV.CONVENIO, CNV.CONVENIO);
  codes.AddRange(CCOV.INDICETRC, CNVR.INDICETRC);
  codes.AddEntryLocator("?CCOV:CODIGO");
  for (Field* f : {&CCOV.CODIGO, &CCOV.DESCRIPCION, &CCOV.CODIGO_EQV, &CCOV.POL_CONTABLE, &CCOV.INDICETRC,
                   &CCOV.CONVENIO})
    codes.AddField(*f);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWCCOVCNV@F", BrwCCOVCnv);

}  // namespace qt1cv
