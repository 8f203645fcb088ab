// Qt1cv:SlcCPVa, "Calendarios de Facturación": the open periods (blank CPV:ESTADO) of the
// agreement in the CNV buffer.
#include "module/calendars/calendars.h"
#include "module/calendars/period_select.h"
#include "module/frame/exports.h"

namespace qt1cv {

void SlcCPVa() { runPeriodSelect("Qt1cv:SlcCPVa", PeriodsListed::Open); }

QT1CV_EXPORT("QT1CV:SLCCPVA@F", SlcCPVa);

}  // namespace qt1cv
