// Qt1cv:SlcCPTVcnv, "Conceptos por Convenios": the select of the concepts of the agreement in the CNV
// buffer, the concept lookup of the forms of an agreement's articles, trades and services and of
// the agreement duplication. Choosing a row leaves it in the CPTV buffer; the CNV buffer is left
// as it was.
#include "module/concepts/concept_lists.h"
#include "module/concepts/concepts.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"

namespace qt1cv {

void SlcCPTVcnv() {
  Window w("Conceptos por Convenios");
  w.setHelp("Qt1cv:BrwCPTVcnv");
  addAgreementHeader(w);
  addAgreementConceptList(w);
  w.addButton("?Select", "&Seleccionar");
  w.addButton("?Close", "Salir");
  w.addButton("?Help", "Ayuda");

  WindowManager m(w, "Qt1cv:SlcCPTVcnv");
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.addFile(Relate.CNV);
  m.addFile(Relate.CPT);
  m.setControlNames({"?CPTV:CPTCNV", "?Select", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);

  AgreementConcepts concepts(m);
  concepts.browse().SetSelectControl("?Select", /*hide=*/false);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:SLCCPTVCNV@F", SlcCPTVcnv);

}  // namespace qt1cv
