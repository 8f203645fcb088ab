// Qt1cv:FrmCPTVg, "Registro de Conceptos por Convenios": the general form of an agreement's
// concepts, the update form of the browse of all concepts. The agreement is typed here and
// checked in the agreement browse; while that check runs, CptvAgreementLookupActive is up. The
// policy kind stays "Politica" after its lookups.
#include "module/concepts/concept_form.h"
#include "module/concepts/concepts.h"
#include "module/frame/exports.h"

namespace qt1cv {

void FrmCPTVg() {
  static const ConceptFormTwin twin{
      .procedure = "Qt1cv:FrmCPTVg",
      .agreementEntry = true,
      .blankPolicyKindAfterCalls = false,
      .agreementConceptCodeFromMaster = false,
      .receivableImputationPrompt = "Imputacion CxC :",
      .distributesPrompt = "Distribuye :",
      .controlNames = {"?CPTV:CONVENIO", "?CallLookup:4", "?CallLookup:2", "?CPTV:CONCEPTO", "?CPTV:CPTCNV",
                       "?CPTV:DESCRIPCION", "?CPTV:PRIORIDAD", "?CPTV:POL_FCT", "?CallLookup", "?CPTV:IMPUTACION",
                       "?CPTV:IMPUTACIONCXC", "?CPTV:DISTRIBUYE", "?CPTV:POLCONTABLE", "?CallLookup:3", "?OK",
                       "?Cancel", "?Help"}};
  runConceptForm(twin);
}

QT1CV_EXPORT("QT1CV:FRMCPTVG@F", FrmCPTVg);

}  // namespace qt1cv
