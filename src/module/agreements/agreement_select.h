// The select list of agreements, "Selecion de Convenios", by code or by description. Two
// procedures run it: the plain list of every agreement, and the list of the agreements whose
// period is open, which adds its condition to the list.
#pragma once
#include <functional>
#include <string>

#include "runtime/ui/browse.h"

namespace qt1cv {

// Runs the select as `procedure`; `restrict`, when given, adds its conditions to the list
// before the window opens.
void runAgreementSelect(const std::string& procedure, const std::function<void(BrowseClass&)>& restrict = {});

}  // namespace qt1cv
