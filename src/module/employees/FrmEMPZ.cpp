// Qt1cv:FrmEMPZ, "Registro de Rotación por Convenio": one rotation record of the employee's
// assignment in the EMPV buffer (the employee in EMP). A new record copies the assignment and
// takes the salary of the employee's salary history; its number is given when it is added.
#include "module/employees/assignment_form.h"
#include "module/employees/employee_forms.h"
#include "module/frame/exports.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

// Builds the whole window first and then wraps the form around it. The control names given to the
// date buttons, the structure tab and the priming focus must match those used when the controls
// were added.
void FrmEMPZ() {
  const StructureTabButtons kButtons{"?Button10", "?Button11", "?Button13", "?Button12"};
  Window w("Registro de Rotación por Convenio");
  w.setHelp("Qt1cv:FrmEMPZ");
  addGeneralTab(w);
  addDateEntry(w, "Fecha Antigüedad :", "?EMPZ:F_ANTIGUEDAD", EMPZ.F_ANTIGUEDAD, "?Button7", kGeneralTab);
  addPromptedEntry(w, "Convenio :", "?EMPZ:CONVENIO", EMPZ.CONVENIO, "@s20", kGeneralTab);
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30").in(kGeneralTab);
  addDateEntry(w, "Fecha Inicial :", "?EMPZ:F_INI", EMPZ.F_INI, "?Button5", kGeneralTab);
  addDateEntry(w, "Fecha de Retiro :", "?EMPZ:F_RETIRO", EMPZ.F_RETIRO, "?Button8", kGeneralTab);
  addDateEntry(w, "Fecha Final :", "?EMPZ:F_FIN", EMPZ.F_FIN, "?Button6", kGeneralTab);
  addPromptedEntry(w, "Estado :", "?EMPZ:ESTADO", EMPZ.ESTADO, "@s1", kGeneralTab);
  addStructureTab(w, EMPZ, "EMPZ", kButtons);

  // OnePass makes ApplyStructureDependencies fill every named dependent level it finds. With
  // Counting, as in the EMPV forms, a parent with two or more named dependants would fill none.
  AssignmentForm form(w, "Qt1cv:FrmEMPZ", Relate.EMPZ, EMPZ, Cascade::OnePass);
  for (RelationManager* file : {&Relate.CNV, &Relate.OFI, &Relate.EMPV}) form.addFile(*file);
  form.setControlNames({"?EMPZ:F_ANTIGUEDAD", "?Button7",      "?EMPZ:CONVENIO", "?Button5",      "?EMPZ:F_RETIRO",
                        "?Button8",           "?EMPZ:F_INI",   "?Button6",       "?EMPZ:F_FIN",   "?EMPZ:ESTADO",
                        "?EMPZ:DPTO",         "?Button10",     "?EMPZ:AREA",     "?Button11",     "?EMPZ:CCOSTO",
                        "?Button13",          "?EMPZ:OFICIO",  "?CallLookup:5",  "?EMPZ:GRUPO",   "?EMPZ:DIVISION",
                        "?Button12",          "?EMPZ:SUBGRUPO", "?EMPZ:SUBDIVISION", "?EMPZ:NIVEL", "?EMPZ:PROYECTO",
                        "?EMPZ:SECCION",      "?EMPZ:CLASE_EMP", "?EMPZ:SUC_CIA", "?OK",          "?Cancel",
                        "?Help"});
  form.addDateButton("?Button7", EMPZ.F_ANTIGUEDAD);
  form.addDateButton("?Button5", EMPZ.F_INI);
  form.addDateButton("?Button8", EMPZ.F_RETIRO);
  form.addDateButton("?Button6", EMPZ.F_FIN);
  form.addStructureTabHandling("EMPZ", kButtons, 1, "Division");
  // CopyFromEmployeeInAgreement does not copy the agreement or the start date, so these two reach
  // the new record from the EMPV buffer only through these defaults.
  form.setDefaults([] {
    EMPZ.CONVENIO = EMPV.CONVENIO.clip();
    EMPZ.F_INI = EMPV.F_INI.lng();
    EMPZ.F_FIN = EMPV.F_FIN.lng();
  });
  // Besides the copy for a new record, this switches on the incomplete-master warning and the
  // priming of a record whose state goes from "R" to blank. The second argument is the entry
  // selected after that warning.
  form.primeWith(CopyFromEmployeeInAgreement, "?EMPZ:CONVENIO");
  // The description on the general tab shows the CNV buffer, so the agreement's row has to be
  // looked up once the window is open.
  form.onOpened([] { DisplayColumnLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, EMPZ.CONVENIO); });
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMEMPZ@F", FrmEMPZ);

}  // namespace qt1cv
