// Qt1cv:BrwCPTV, "Conceptos por Convenios": the concepts of every agreement, by agreement, with the
// variables of the highlighted concept. The frame starts it on a thread of its own. A concept that
// the user's group may not see (the row-visibility check) is left out, and so are its variables.
// Concepts are kept with the general concept form, variables with the variable form, and
// "Duplicacion de Variables" copies the highlighted concept's variables.
#include "module/concepts/concept_lists.h"
#include "module/concepts/concepts.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

namespace {

// The concepts a group may not see are left out.
class VisibleConcepts : public BrowseClass {
 public:
  using BrowseClass::BrowseClass;
  RecordStatus ValidateRecord() override {
    return O_VERSELFSV("CONCEPTO", CPTV.CONCEPTO.clip()) ? RecordStatus::Ok : RecordStatus::Filtered;
  }
};

}  // namespace

void BrwCPTV() {
  Window w("Conceptos por Convenios");
  w.setHelp("Qt1cv:BrwCPTV");
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por &Convenio", "?CurrentTab");
  addPromptedEntry(w, "Convenio : ", "?CPTV:CONVENIO", CPTV.CONVENIO, "@s20", "?Tab:1");
  w.addList("?Browse:1", {{"Convenio", "", "@s20", 20},
                          {"Concepto", "De Los concepto", "@s4", 4},
                          {"Descripcion", "De Los concepto", "@s60", 60},
                          {"del Convenio", "De Los concepto", "@s4", 4},
                          {"Descripcion", "De Los concepto", "@s60", 60},
                          {"Prioridad Liquidacion", "", "@n01", 10},
                          {"Facturacion", "Politicas de", "@s5", 5},
                          {"Imputacion", "De La contabilizacion", "@s20", 20},
                          {"Imputacion", "De La contabilizacion", "@s20", 20},
                          {"Distribuye", "De La contabilizacion", "@s1", 1},
                          {"Contable", "", "@s16", 16}});
  addConceptBrowseButtonsAndVariables(w);

  WindowManager m(w, "Qt1cv:BrwCPTV");
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.setControlNames({"?CPTV:CONVENIO", "?Close", "?Help", "?Insert:3", "?Change:3", "?Delete:3", "?Insert", "?Change",
                     "?Delete", "?Button7"});
  declareConceptBrowseCalls(m, FrmCPTVg);

  VisibleConcepts concepts(m, "?Browse:1", Access.CPTV);
  concepts.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  concepts.SetUpdateProcedure(1);
  concepts.AddSortOrder(CPTV.CPTVLLAVE1);
  concepts.AddEntryLocator("?CPTV:CONVENIO");
  concepts.AddDisplayLookup(Access.CPT, CPT.CPTLLAVE, CPT.CONCEPTO, CPTV.CONCEPTO);
  for (Field* f : {&CPTV.CONVENIO, &CPTV.CONCEPTO, &CPT.DESCRIPCION, &CPTV.CPTCNV, &CPTV.DESCRIPCION, &CPTV.PRIORIDAD,
                   &CPTV.POL_FCT, &CPTV.IMPUTACION, &CPTV.IMPUTACIONCXC, &CPTV.DISTRIBUYE, &CPTV.POLCONTABLE})
    concepts.AddField(*f);
  ConceptVariables variables(m);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWCPTV@F", BrwCPTV);

}  // namespace qt1cv
