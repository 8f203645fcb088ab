// Qt1cv:FrmEmpvCNV, "Registro de Empleados por Convenio": an assignment of the employee in the EMP
// buffer to an agreement, from the employee's side. A new assignment is primed from the employee
// master; the agreement chosen gives its validity dates; the department may have to equal the
// agreement (QTCV:VALIDACNV = "D"). Field rules and the audit log apply (file tag "EMPV").
#include "module/calendars/calendars.h"
#include "module/employees/assignment_form.h"
#include "module/employees/employee_forms.h"
#include "module/frame/exports.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/siblings/lookups.h"
#include "runtime/core/text.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

namespace {

// The agreement's validity dates, where it has them, become the assignment's. An agreement code
// left blank takes nothing from the agreement read last.
void TakeAgreementDates(AssignmentForm& form) {
  form.Reset();
  if (isBlank(EMPV.CONVENIO.str())) CNV.clear();
  if (CNV.FECHA_INI.lng() > 0) EMPV.F_INI = CNV.FECHA_INI.lng();
  if (CNV.FECHA_FIN.lng() > 0) EMPV.F_FIN = CNV.FECHA_FIN.lng();
  form.window().display();
}

}  // namespace

void FrmEmpvCNV() {
  const StructureTabButtons kButtons{"?Button11", "?Button12", "?Button14", "?Button13"};
  Window w("Registro de Empleados por Convenio");
  w.setHelp("Qt1cv:FrmEmpvCNV");
  addGeneralTab(w);
  addPromptedEntry(w, "Convenio :", "?EMPV:CONVENIO", EMPV.CONVENIO, "@s20", kGeneralTab);
  w.addButton("?CallLookup", "...").in(kGeneralTab);
  addDateEntry(w, "Fecha Antigüedad :", "?EMPV:F_ANTIGUEDAD", EMPV.F_ANTIGUEDAD, "?Button7", kGeneralTab);
  addDateEntry(w, "Fecha Inicial :", "?EMPV:F_INI", EMPV.F_INI, "?Button5", kGeneralTab);
  addDateEntry(w, "Fecha de Retiro :", "?EMPV:F_RETIRO", EMPV.F_RETIRO, "?Button8", kGeneralTab);
  addDateEntry(w, "Fecha Final :", "?EMPV:F_FIN", EMPV.F_FIN, "?Button6", kGeneralTab);
  addPromptedEntry(w, "Estado :", "?EMPV:ESTADO", EMPV.ESTADO, "@s1", kGeneralTab);
  addStructureTab(w, EMPV, "EMPV", kButtons);

  // EnableStructureLevel: the division's button shows only when the company uses the level.
  StructureLevelSettings levels;
  levels.upperCaseNames = true;
  levels.beforeLoad = [&w] { w.hide("?Button13"); };
  levels.levelAdded = [&w](QCLEntry& level) {
    if (upper(level.INDICE.clip()) != "DIVISION") return;
    level.CODIGO = EMP.DIVISION.clip();
    w.unhide("?Button13");
  };
  AssignmentForm form(w, "Qt1cv:FrmEmpvCNV", Relate.EMPV, EMPV, Cascade::Counting, std::move(levels));
  for (RelationManager* file : {&Relate.ARE, &Relate.CCO, &Relate.DPT, &Relate.CNV, &Relate.OFI}) form.addFile(*file);
  form.setControlNames({"?CallLookup",   "?EMPV:F_ANTIGUEDAD", "?Button7",       "?EMPV:CONVENIO",  "?Button5",
                        "?EMPV:F_RETIRO", "?Button8",          "?EMPV:F_INI",    "?Button6",        "?EMPV:F_FIN",
                        "?EMPV:ESTADO",  "?EMPV:DPTO",         "?Button11",      "?EMPV:AREA",      "?Button12",
                        "?EMPV:CCOSTO",  "?Button14",          "?EMPV:OFICIO",   "?CallLookup:5",   "?EMPV:GRUPO",
                        "?EMPV:DIVISION", "?Button13",         "?EMPV:SUBGRUPO", "?EMPV:SUBDIVISION", "?EMPV:NIVEL",
                        "?EMPV:PROYECTO", "?EMPV:SECCION",     "?EMPV:CLASE_EMP", "?EMPV:SUC_CIA",   "?OK",
                        "?Cancel",       "?Help"});
  form.addDateButton("?Button7", EMPV.F_ANTIGUEDAD);
  form.addDateButton("?Button5", EMPV.F_INI);
  form.addDateButton("?Button8", EMPV.F_RETIRO);
  form.addDateButton("?Button6", EMPV.F_FIN);
  form.addCall(1, BrwCNVCPV);
  form.addLookup({.entry = "?EMPV:CONVENIO", .button = "?CallLookup", .field = EMPV.CONVENIO, .file = Access.CNV,
                  .key = CNV.CNVLLAVE, .code = CNV.CONVENIO, .call = 1});
  form.onAccepted("?EMPV:CONVENIO", [&form] { TakeAgreementDates(form); });
  form.onAccepted("?CallLookup", [&form] { TakeAgreementDates(form); });
  form.addStructureTabHandling("EMPV", kButtons, 2, "DIVISION");
  form.primeWith(CopyFromEmployeeMaster, "?EMPV:CONVENIO");
  form.reloadLevelsWhenOpened();
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMEMPVCNV@F", FrmEmpvCNV);

}  // namespace qt1cv
