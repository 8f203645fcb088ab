// Qt1cv:frmCPV, "Registro de Calendarios de Proceso": the period form of the browse of every
// agreement's periods. The agreement is an entry checked against CNV; a code CNV does not hold
// opens the agreement lookup (Qt1cv:BrwCNVCPV), and only the chosen code is copied back. The
// payroll state is not shown: a new period gets it blank, a change keeps it.
#include "module/calendars/calendars.h"
#include "module/calendars/period_form.h"
#include "module/frame/exports.h"
#include "platform/datamodule/files.h"

namespace qt1cv {

void frmCPV() {
  Window w("Registro de Calendarios de Proceso");
  w.setHelp("Qt1cv:frmCPV");
  addPeriodFormControls(w, PeriodFormKind::AgreementEntry);

  PeriodForm form(w, "Qt1cv:frmCPV", PeriodFormKind::AgreementEntry);
  form.noFieldHistory();
  form.setControlNames({"?CPV:CONVENIO",    "?CallLookup",    "?CPV:ANO",        "?CPV:MES",        "?CPV:PERIODO",
                        "?CPV:DESCRIPCION", "?CPV:MENSAJE",   "?CPV:F_INI",      "?Button6",        "?CPV:F_FIN",
                        "?Button4",         "?CPV:F_CIERRE",  "?Button5",        "?CPV:MES_CONTABLE", "?CPV:ESTADO",
                        "?CPV:CON_PER_01",  "?CPV:CON_PER_02", "?CPV:CON_PER_03", "?CPV:CON_PER_04", "?CPV:CON_PER_05",
                        "?CPV:CON_PER_06",  "?CPV:CON_PER_07", "?CPV:CON_PER_08", "?CPV:CON_PER_09", "?CPV:CON_PER_10",
                        "?CPV:VAR_PER_01",  "?CPV:VAR_PER_02", "?CPV:VAR_PER_03", "?CPV:VAR_PER_04", "?CPV:VAR_PER_05",
                        "?CPV:VAR_PER_06",  "?CPV:VAR_PER_07", "?CPV:VAR_PER_08", "?CPV:VAR_PER_09", "?CPV:VAR_PER_10",
                        "?OK",              "?Cancel",        "?Help"});
  form.addCall(1, BrwCNVCPV);
  form.addLookup({.entry = "?CPV:CONVENIO", .button = "?CallLookup", .field = CPV.CONVENIO, .file = Access.CNV,
                  .key = CNV.CNVLLAVE, .code = CNV.CONVENIO, .call = 1});
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMCPV@F", frmCPV);

}  // namespace qt1cv
