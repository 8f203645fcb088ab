// Qt1cv:SlcCPV, "Calendarios de Facturación": every period of the agreement in the CNV buffer.
// The agreement duplication window calls it to select the period it copies.
#include "module/calendars/calendars.h"
#include "module/calendars/period_select.h"
#include "module/frame/exports.h"

namespace qt1cv {

void SlcCPV() { runPeriodSelect("Qt1cv:SlcCPV", PeriodsListed::All); }

QT1CV_EXPORT("QT1CV:SLCCPV@F", SlcCPV);

}  // namespace qt1cv
