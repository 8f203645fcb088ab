// Qt1cv:FrmEMPZ, "Registro de Rotación por Convenio": one rotation record of the employee's
// assignment in the EMPV buffer (the employee in EMP). A new record copies the assignment and
// takes the salary of the employee's salary history; its number is given when it is added.
#include "module/employees/assignment_form.h"
#include "module/employees/employee_forms.h"
#include "module/frame/exports.h"
#include "module/frame/module.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/siblings/lookups.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

namespace {

void addDate(Window& w, const std::string& prompt, const std::string& entry, Field& date, const std::string& button,
             const std::string& tab) {
  addPromptedEntry(w, prompt, entry, date, "@d6.", tab);
  w.addButton(button, "C").in(tab);
}

}  // namespace

void FrmEMPZ() {
  Window w("Registro de Rotación por Convenio");
  w.setHelp("Qt1cv:FrmEMPZ");
  w.addSheet("?CurrentTab");
  const std::string general = "?Tab:1";
  const std::string structure = "?Tab:2";
  w.addTab(general, "General", "?CurrentTab");
  w.addString("?EMP:EMPLEADO", EMP.EMPLEADO, "@s20").in(general);
  w.addString("?GLO:NMBEMP", GLO.NMBEMP, "@s40").in(general);
  addDate(w, "Fecha Antigüedad :", "?EMPZ:F_ANTIGUEDAD", EMPZ.F_ANTIGUEDAD, "?Button7", general);
  addPromptedEntry(w, "Convenio :", "?EMPZ:CONVENIO", EMPZ.CONVENIO, "@s20", general);
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30").in(general);
  addDate(w, "Fecha Inicial :", "?EMPZ:F_INI", EMPZ.F_INI, "?Button5", general);
  addDate(w, "Fecha de Retiro :", "?EMPZ:F_RETIRO", EMPZ.F_RETIRO, "?Button8", general);
  addDate(w, "Fecha Final :", "?EMPZ:F_FIN", EMPZ.F_FIN, "?Button6", general);
  addPromptedEntry(w, "Estado :", "?EMPZ:ESTADO", EMPZ.ESTADO, "@s1", general);
  w.addTab(structure, "Estructura Administrativa", "?CurrentTab");
  addPromptedEntry(w, "Departamento :", "?EMPZ:DPTO", EMPZ.DPTO, "@s20", structure);
  w.addButton("?Button10", "...").in(structure);
  addPromptedEntry(w, "Area :", "?EMPZ:AREA", EMPZ.AREA, "@s20", structure);
  w.addButton("?Button11", "...").in(structure);
  addPromptedEntry(w, "Centro de Costo :", "?EMPZ:CCOSTO", EMPZ.CCOSTO, "@s20", structure);
  w.addButton("?Button13", "...").in(structure);
  addPromptedEntry(w, "Oficio :", "?EMPZ:OFICIO", EMPZ.OFICIO, "@s12", structure);
  w.addButton("?CallLookup:5", "...").in(structure);
  addPromptedEntry(w, "Grupo :", "?EMPZ:GRUPO", EMPZ.GRUPO, "@s16", structure);
  addPromptedEntry(w, "Division :", "?EMPZ:DIVISION", EMPZ.DIVISION, "@s20", structure);
  w.addButton("?Button12", "...").in(structure);
  addPromptedEntry(w, "Subgrupo :", "?EMPZ:SUBGRUPO", EMPZ.SUBGRUPO, "@s16", structure);
  addPromptedEntry(w, "Subdivision :", "?EMPZ:SUBDIVISION", EMPZ.SUBDIVISION, "@s20", structure);
  addPromptedEntry(w, "Nivel :", "?EMPZ:NIVEL", EMPZ.NIVEL, "@s16", structure);
  addPromptedEntry(w, "Proyecto :", "?EMPZ:PROYECTO", EMPZ.PROYECTO, "@s20", structure);
  addPromptedEntry(w, "Seccion :", "?EMPZ:SECCION", EMPZ.SECCION, "@s16", structure);
  addPromptedEntry(w, "Clase de Empleado :", "?EMPZ:CLASE_EMP", EMPZ.CLASE_EMP, "@s20", structure);
  addPromptedEntry(w, "Sucursal :", "?EMPZ:SUC_CIA", EMPZ.SUC_CIA, "@s16", structure);
  w.addButton("?OK", "&Aceptar").isDefault();
  w.addButton("?Cancel", "&Cancelar");
  w.addButton("?Help", "A&yuda");

  AssignmentForm form(w, "Qt1cv:FrmEMPZ", Relate.EMPZ, EMPZ, Cascade::OnePass);
  form.setTranslator(moduleTranslator());
  form.setErrors(moduleErrors());
  for (RelationManager* file : {&Relate.CNV, &Relate.OFI, &Relate.EMPV}) form.addFile(*file);
  form.setCancelControl("?Cancel");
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
  form.addStructureEntry({"?EMPZ:DPTO", "?Button10", EMPZ.DPTO, "Depto", "Depto", {}, /*departmentCheck=*/true});
  form.addStructureEntry({"?EMPZ:AREA", "?Button11", EMPZ.AREA, "Area", "Area", {}});
  form.addStructureEntry({"?EMPZ:CCOSTO", "?Button13", EMPZ.CCOSTO, "Ccosto", "Ccosto", {}});
  form.addStructureEntry({"?EMPZ:DIVISION", "?Button12", EMPZ.DIVISION, "Division", "Division", {}});
  form.checkDepartment("?EMPZ:DPTO");
  form.addCall(1, comun::BRWOFI);
  form.addLookup({"?EMPZ:OFICIO", "?CallLookup:5", EMPZ.OFICIO, Access.OFI, OFI.OFILLAVE, OFI.OFICIO, 1});
  form.cascadeOn("?EMPZ:OFICIO", "Oficio", EMPZ.OFICIO);
  form.cascadeOn("?CallLookup:5", "Oficio", EMPZ.OFICIO);
  form.setDefaults([] {
    EMPZ.CONVENIO = EMPV.CONVENIO.clip();
    EMPZ.F_INI = EMPV.F_INI.lng();
    EMPZ.F_FIN = EMPV.F_FIN.lng();
  });
  form.primeWith(CopyFromEmployeeInAgreement, "?EMPZ:CONVENIO");
  form.onOpened([] { DisplayColumnLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, EMPZ.CONVENIO); });
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMEMPZ@F", FrmEMPZ);

}  // namespace qt1cv
