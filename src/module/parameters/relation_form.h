// What the two relation forms share: the level's entry, checked among the structure levels of
// the user's company, the form's buttons, and the relation's agreement shown with its description.
#pragma once
#include "runtime/ui/form/form_manager.h"

namespace qt1cv {

// The "Relacion :" entry with its "..." button (?CallLookup:2) on tab 1, then "&Aceptar",
// "&Cancelar" and "Ayuda".
void addLevelAndButtons(Window& window);

// The module's translator and error manager, CNV and TRC opened, "&Cancelar" cancelling, the
// action texts in the status bar, the relation's agreement read into the CNV buffer as the form
// opens (cleared when it is missing), and the level looked up by PWLC0:BRWTRC as procedure
// `levelCall` for the company GLO:CIAUSR, which is set first, also when the level is blank.
void setUpRelationForm(FormManager& form, int levelCall);

}  // namespace qt1cv
