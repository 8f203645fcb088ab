// Qt1cv:BrwCPTVcnv, "Conceptos por Convenios": the concepts of the agreement in the CNV buffer, with
// the variables of the highlighted concept. The agreement's complementary-data window opens it.
// A new concept belongs to the agreement shown; concepts are kept with the concept form of the
// agreement, variables with the variable form, and "Duplicacion de Variables" copies the
// highlighted concept's variables.
#include "module/concepts/concept_lists.h"
#include "module/concepts/concepts.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"

namespace qt1cv {

void BrwCPTVcnv() {
  Window w("Conceptos por Convenios");
  w.setHelp("Qt1cv:BrwCPTVcnv");
  addAgreementHeader(w);
  addAgreementConceptList(w);
  addConceptBrowseButtonsAndVariables(w);

  WindowManager m(w, "Qt1cv:BrwCPTVcnv");
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.setControlNames({"?Insert:3", "?Change:3", "?Delete:3", "?Insert", "?Change", "?Delete", "?Button7",
                     "?CPTV:CPTCNV", "?Close", "?Help"});
  declareConceptBrowseCalls(m, FrmCPTV);

  AgreementConcepts concepts(m);
  concepts.browse().SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  concepts.browse().SetUpdateProcedure(1);
  ConceptVariables variables(m);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWCPTVCNV@F", BrwCPTVcnv);

}  // namespace qt1cv
