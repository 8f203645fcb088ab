// The update form of a concept of an agreement (CPTV), "Registro de Conceptos por Convenios",
// written once for its two twins: the general form, where the agreement is typed and looked up in
// the agreement browse, and the form under the agreement of the CNV buffer. A twin states only
// where it differs.
//
// Both check the concept in the concept master (CO2:SLCCPT) and the billing policy in PLT
// (TPOL:BRWPLT, kept to its first five characters); the accounting policy is hidden. On insert, a
// concept found or chosen fills the description, priority and billing policy from the master
// (FillFromBaseConcept); a blank or cancelled lookup fills nothing. A change that would move a
// concept with variables to another concept or agreement is refused: its variables would stay
// under the old key.
#pragma once
#include <string>
#include <vector>

namespace qt1cv {

struct ConceptFormTwin {
  std::string procedure;  // "Qt1cv:FrmCPTVg"
  // The agreement is a field of the form with its lookup (procedure 1, the agreement browse),
  // handled under CptvAgreementLookupActive; otherwise it is the CNV buffer's, shown above the tabs.
  bool agreementEntry = false;
  // GLO:TIPOPLT blanked again after every procedure the form calls (or would call in view mode).
  bool blankPolicyKindAfterCalls = false;
  // FillFromBaseConcept also sets the agreement's concept code, keeps a billing policy typed
  // before (unless blank) and redisplays.
  bool agreementConceptCodeFromMaster = false;
  std::string receivableImputationPrompt;  // "Imputacion CxC :"
  std::string distributesPrompt;           // "Distribuye :"
  std::vector<std::string> controlNames;   // under control rules, in order
};

void runConceptForm(const ConceptFormTwin& twin);

}  // namespace qt1cv
