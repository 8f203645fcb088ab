// Qt1cv:FrmCPTV, "Registro de Conceptos por Convenios": the form of a concept of the agreement in
// the CNV buffer, the update form of that agreement's concept browse. The agreement is shown, not
// typed; a concept chosen on insert also gives the agreement's own concept code, and a billing
// policy typed before it stays. The policy kind is blanked after every call.
#include "module/concepts/concept_form.h"
#include "module/concepts/concepts.h"
#include "module/frame/exports.h"

namespace qt1cv {

void FrmCPTV() {
  static const ConceptFormTwin twin{
      .procedure = "Qt1cv:FrmCPTV",
      .agreementEntry = false,
      .blankPolicyKindAfterCalls = true,
      .agreementConceptCodeFromMaster = true,
      .receivableImputationPrompt = "Imputacion :",
      .distributesPrompt = "Distribuye",
      .controlNames = {"?CallLookup:2", "?CPTV:CONCEPTO", "?CPTV:CPTCNV", "?CPTV:DESCRIPCION", "?CPTV:PRIORIDAD",
                       "?CPTV:POL_FCT", "?CallLookup", "?CPTV:IMPUTACION", "?CPTV:IMPUTACIONCXC", "?CPTV:DISTRIBUYE",
                       "?CPTV:POLCONTABLE", "?CallLookup:3", "?OK", "?Cancel", "?Help"}};
  runConceptForm(twin);
}

QT1CV_EXPORT("QT1CV:FRMCPTV@F", FrmCPTV);

}  // namespace qt1cv
