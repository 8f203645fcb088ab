/*
 * Builds the period window and wires its behaviour, in two steps that both forms take in the same
 * order: the controls are added first, then the form manager is constructed over that window with
 * the same kind. The two steps meet only through control names, so a name changed in one must be
 * changed in the other. Entries are bound directly to the CPV buffer; the accept handlers
 * therefore change the buffer and redraw the window. On opening, the parameters and, for the form
 * of one agreement, its header data are read into their own buffers.
 */
#include "module/calendars/period_form.h"

#include <cstdio>
#include <string>

#include "module/calendars/period_dates.h"
#include "module/frame/module.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

namespace {

// The leading zero matters for the control names built from it: 3 gives "03" and so
// "?CPV:CON_PER_03", the form in which frmCPV lists these names.
std::string twoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Returns the buffer's own field, not a copy, so the entry bound to it edits the record. The
// number is not checked: n must be 1 to 10, and 10 picks index 9, CON_PER_10.
Field& conditioner(int n) {
  Field* f[] = {&CPV.CON_PER_01, &CPV.CON_PER_02, &CPV.CON_PER_03, &CPV.CON_PER_04, &CPV.CON_PER_05,
                &CPV.CON_PER_06, &CPV.CON_PER_07, &CPV.CON_PER_08, &CPV.CON_PER_09, &CPV.CON_PER_10};
  return *f[n - 1];
}

// Same contract as conditioner: n from 1 to 10, and a reference into the CPV buffer.
Field& variable(int n) {
  Field* f[] = {&CPV.VAR_PER_01, &CPV.VAR_PER_02, &CPV.VAR_PER_03, &CPV.VAR_PER_04, &CPV.VAR_PER_05,
                &CPV.VAR_PER_06, &CPV.VAR_PER_07, &CPV.VAR_PER_08, &CPV.VAR_PER_09, &CPV.VAR_PER_10};
  return *f[n - 1];
}

void generalTab(Window& w, PeriodFormKind kind) {
  const std::string tab = "?Tab:1";
  const bool ofAgreement = kind == PeriodFormKind::OfAgreement;
  w.addTab(tab, "General", "?CurrentTab");
  // Both names are used again by frmCPV when it declares the lookup, which ties this entry and
  // button together.
  if (!ofAgreement) {
    addPromptedEntry(w, "Convenio :", "?CPV:CONVENIO", CPV.CONVENIO, "@s20", tab);
    w.addButton("?CallLookup", "...").in(tab);
  }
  addPromptedEntry(w, "Periodo :", "?CPV:ANO", CPV.ANO, "@s4", tab).status("Año de Proceso");
  addPromptedEntry(w, "Mes", "?CPV:MES", CPV.MES, "@s2", tab).status("Mes de Proceso");
  addPromptedEntry(w, "Periodo", "?CPV:PERIODO", CPV.PERIODO, "@s2", tab).status("Periodo de Proceso");
  addPromptedEntry(w, "Descripcion :", "?CPV:DESCRIPCION", CPV.DESCRIPCION, "@s30", tab);
  addPromptedEntry(w, "Mensaje :", "?CPV:MENSAJE", CPV.MENSAJE, "@s60", tab);
  addPromptedEntry(w, "Fecha Inicial :", "?CPV:F_INI", CPV.F_INI, "@d6.", tab).status("FECHA INICIAL");
  // The button numbers do not follow the order of the dates: 6 serves the start, 4 the end and 5
  // the closing date. The constructor of PeriodForm pairs them by name.
  w.addButton("?Button6", "C").in(tab);
  addPromptedEntry(w, "Fecha Final :", "?CPV:F_FIN", CPV.F_FIN, "@d6.", tab).status("FECHA FINAL");
  w.addButton("?Button4", "C").in(tab);
  addPromptedEntry(w, "Fecha de Cierre :", "?CPV:F_CIERRE", CPV.F_CIERRE, "@d6.", tab).status("FECHA DE CIERRE");
  w.addButton("?Button5", "C").in(tab);
  addPromptedEntry(w, "Mes Contable :", "?CPV:MES_CONTABLE", CPV.MES_CONTABLE, "@n2", tab).status("Mes Contable");
  addPromptedEntry(w, "Estado :", "?CPV:ESTADO", CPV.ESTADO, "@s1", tab)
      .status(ofAgreement ? "''-Normal;1-Cerrado" : "''-NORMAL;1-CERRADO");
  if (ofAgreement)
    addPromptedEntry(w, "Estado Nomina :", "?CPV:ESTADO_NOM", CPV.ESTADO_NOM, "@s1", tab).status("''-Normal;1-Cerrado");
}

void conditionersTab(Window& w) {
  const std::string tab = "?Tab:2";
  w.addTab(tab, "Condicionadores ", "?CurrentTab");
  w.add(ControlKind::String, "?String:Condicionadores", "Condicionadores de Periodo").in(tab);
  for (int n = 1; n <= 10; ++n) {
    std::string number = twoDigits(n);
    addPromptedEntry(w, "Condicionador " + number + " :", "?CPV:CON_PER_" + number, conditioner(n), "@s2", tab)
        .status(n == 9 ? "Condicionador # 9" : "Condicionador # " + number);
  }
}

void variablesTab(Window& w) {
  const std::string tab = "?Tab:3";
  w.addTab(tab, "Variables", "?CurrentTab");
  w.add(ControlKind::String, "?String:Variables", "Variables de Período").in(tab);
  for (int n = 1; n <= 10; ++n) {
    std::string number = twoDigits(n);
    addPromptedEntry(w, "Variable " + number + " :", "?CPV:VAR_PER_" + number, variable(n), "@n7", tab)
        .status("Variable de Periodo # " + number);
  }
}

// The one row of the general parameters into the VSY buffer (nothing here reads it afterwards).
void readGeneralParameters() {
  SqlQueryLoop parameters(Access.VSY, SqlOnError::A(" VSY "));
  // A single row is fetched, and none is asked for when the query does not open.
  if (parameters.open("SELECT * FROM VSY")) parameters.next();
}

}  // namespace

void addPeriodFormControls(Window& w, PeriodFormKind kind) {
  w.setStatusZones({40, 40});
  if (kind == PeriodFormKind::OfAgreement) {
    // Bound to the CNV buffer, which OpeningRules fills for this kind.
    w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20");
    w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30");
  }
  // The sheet comes before its tabs, since each tab names "?CurrentTab" as its parent.
  w.addSheet("?CurrentTab");
  generalTab(w, kind);
  conditionersTab(w);
  variablesTab(w);
  w.addButton("?OK", "Aceptar");
  w.addButton("?Cancel", "Cancelar");
  w.addButton("?Help", "Ayuda");
}

PeriodForm::PeriodForm(Window& w, std::string procedureName, PeriodFormKind kind)
    : FormManager(w, std::move(procedureName), Relate.CPV), kind_(kind) {
  setTranslator(moduleTranslator());
  setErrors(moduleErrors());
  // CPV is the file the form edits; these two are declared as well because OpeningRules reads
  // them.
  addFile(Relate.CNV);
  addFile(Relate.VSY);
  setCancelControl("?Cancel");
  addDateButton("?Button6", CPV.F_INI);
  addDateButton("?Button4", CPV.F_FIN);
  addDateButton("?Button5", CPV.F_CIERRE);
  onAccepted("?CPV:MES", [this] {
    // The request is read when the month is accepted, not when the handler is registered. The
    // redraw then shows the justified month and the dates filled in.
    PeriodDateDefaults(request() == InsertRecord);
    window().display();
  });
  onAccepted("?CPV:PERIODO", [this] {
    PeriodJustified();
    window().display();
  });
  setActionText({"Insertando Calendario de Procesos", "Cambiando Calendario de Procesos", ActionText::Where::StatusBar,
                 1});
}

void PeriodForm::OpeningRules() {
  readGeneralParameters();
  if (kind_ == PeriodFormKind::OfAgreement) {
    // Looks up the agreement code that CPV holds at this moment, so the caller must have set it
    // before the form opens. The redraw brings the result into the header strings.
    DisplayColumnLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, CPV.CONVENIO);
    window().display();
  }
}

}  // namespace qt1cv
