// The update form of an agreement's administrative structure code (CCOV), "Registro de Estructura
// Administrativa  por Convenios", written once for its two twins: the full form, where the
// agreement and its relation are chosen, and the form inside the relation in the CNVR buffer.
//
// The code is checked among the codes of the relation's structure level (per company or general,
// as the level's descriptor says) and chosen in their lookup when missing; its text is shown
// beside it and, on insert, becomes the description. The code's prompt is the level's caption
// (PromptEstructura). The accounting policy is checked in PLT.
#pragma once
#include <string>
#include <vector>

#include "runtime/ui/form/form_manager.h"

namespace qt1cv {

struct StructureCodeFormTwin {
  std::string procedure;  // "Qt1cv:FrmCCOV"
  // The agreement and relation are fields, chosen among the agreement's relations (procedure 1,
  // Qt1cv:BrwCNVR); otherwise they are the caller's (CNV and CNVR buffers) and only shown.
  bool agreementEntry = false;
  ActionText actionText;                  // in the status bar
  std::vector<std::string> controlNames;  // under control rules, in order
};

void runStructureCodeForm(const StructureCodeFormTwin& twin);

}  // namespace qt1cv
