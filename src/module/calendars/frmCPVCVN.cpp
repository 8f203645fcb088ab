// Qt1cv:frmCPVCVN, "Registro de Calendarios de Proceso": the period form of the calendar of one
// agreement. The period keeps the agreement its caller left in the CPV buffer; that agreement's
// code and name show above the tabs (blank when CNV does not hold it). This form also edits the
// payroll state and keeps each entry's field history.
#include <string>

#include "module/calendars/calendars.h"
#include "module/calendars/period_form.h"
#include "module/frame/exports.h"
#include "platform/datamodule/files.h"

namespace qt1cv {

void frmCPVCVN() {
  Window w("Registro de Calendarios de Proceso");
  w.setHelp("Qt1cv:frmCPVCVN");
  addPeriodFormControls(w, PeriodFormKind::OfAgreement);

  PeriodForm form(w, "Qt1cv:frmCPVCVN", PeriodFormKind::OfAgreement);
  form.setControlNames({"?Button6", "?Button4", "?Button5", "?OK", "?Cancel", "?Help"});
  // A new period belongs to the agreement the caller primed, even though insert clears the record.
  const std::string agreement = CPV.CONVENIO.clip();
  form.setDefaults([agreement] { CPV.CONVENIO = agreement; });
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMCPVCVN@F", frmCPVCVN);

}  // namespace qt1cv
