// The select of one agreement's periods, "Calendarios de Facturación", built by two procedures
// that differ in their name and in which periods they list.
#pragma once
#include <string>

namespace qt1cv {

enum class PeriodsListed { All, Open };

// Runs the select as `procedure` over the periods of the agreement in the CNV buffer when it
// opens (every period, or only those whose CPV:ESTADO is blank).
void runPeriodSelect(const std::string& procedure, PeriodsListed listed);

}  // namespace qt1cv
