// Qt1cv:frmCNVT, "Registro Convenios por Contratos": the update form of the contracts (CNVT),
// called by the contract browse to add, change, delete or view the contract in the CNVT buffer.
// The third party is checked against PRO and the agreement code against CNV; nothing else is
// checked (a start after the end is accepted). The form keeps the action texts "Record Will Be
// Added" and "Record Will Be Changed" but shows neither.
#include "module/agreements/agreements.h"
#include "module/frame/exports.h"
#include "module/frame/module.h"
#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"
#include "platform/siblings/lookups.h"
#include "runtime/core/date.h"
#include "runtime/ui/form/form_manager.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

namespace {

// The control names given here are the ones frmCNVT uses to attach lookups and date buttons, so a
// renamed control must be renamed there too. Controls of the validity dates name ?Group1 as their
// parent instead of the tab.
void generalTab(Window& w) {
  const std::string tab = "?Tab:1";
  w.addTab(tab, "General", "?CurrentTab");
  // Takes up to 40 characters, while the quote window enters a contract in 20. BrwCNVZo refuses a
  // chosen number that exceeds the capacity of GLO:CONVENIO, so a very long number can be stored
  // here and still be unusable there.
  addPromptedEntry(w, "Contrato:", "?CNVT:NROCONTRATO", CNVT.NROCONTRATO, "@s40", tab);
  addPromptedEntry(w, "Descripción :", "?CNVT:DESCRIPCION", CNVT.DESCRIPCION, "@s30", tab);
  addPromptedEntry(w, "Tercero :", "?CNVT:IDTERCERO", CNVT.IDTERCERO, "@s20", tab);
  w.addButton("?CallLookup:3", "...").in(tab);
  // Despite its name, NIT holds the agreement code: its lookup checks it against CNV.CONVENIO, and
  // BrwCNVZo copies it to GLO:CNV_D as the contract's agreement.
  addPromptedEntry(w, "Convenio :", "?CNVT:NIT", CNVT.NIT, "@s20", tab);
  w.addButton("?CallLookup", "...").in(tab);
  w.addGroup("?Group1", "Fecha de Vigencia  ").in(tab);
  addPromptedEntry(w, " Inicial :", "?CNVT:FECHA_INI_DATE", CNVT.FECHA_INI_DATE, "@d6.", "?Group1");
  w.addButton("?Button7", "C").in("?Group1");
  addPromptedEntry(w, " Final :", "?CNVT:FECHA_FIN_DATE", CNVT.FECHA_FIN_DATE, "@d6.", "?Group1");
  w.addButton("?Button8", "C").in("?Group1");
  addPromptedEntry(w, "Interventor :", "?CNVT:INTERVENTOR", CNVT.INTERVENTOR, "@s60", tab);
  addPromptedEntry(w, "Responsable :", "?CNVT:RESPONSABLE", CNVT.RESPONSABLE, "@s60", tab);
  addPromptedEntry(w, "Valor del Presupuesto :", "?CNVT:VALORPRESUPESTO", CNVT.VALORPRESUPESTO, "@n10.2", tab);
  addPromptedEntry(w, "Valor del mpuesto", "?CNVT:VALORIMPTO", CNVT.VALORIMPTO, "@s40", tab);
  w.addPrompt("?CNVT:NOMBRECORTO:Prompt", "Nombre", "?CNVT:NOMBRECORTO").in(tab);  // a prompt of two lines
  w.addPrompt("?CNVT:NOMBRECORTO:Prompt2", "Corto", "?CNVT:NOMBRECORTO").in(tab);
  w.addTextBox("?CNVT:NOMBRECORTO", CNVT.NOMBRECORTO).in(tab);
  addPromptedTextBox(w, "Objeto", "?CNVT:OBJETO", CNVT.OBJETO, tab);
  addPromptedTextBox(w, "Imagen", "?CNVT:IMAGENIMPTO", CNVT.IMAGENIMPTO, tab);
  addPromptedEntry(w, "Recibo de la Publicacion:", "?CNVT:RECIBOPUBLICACION", CNVT.RECIBOPUBLICACION, "@s40", tab);
  addPromptedEntry(w, "Valor de la Publicacion:", "?CNVT:VALORPUBLICACION", CNVT.VALORPUBLICACION, "@s40", tab);
}

}  // namespace

// The window is built first because the form manager is constructed over it; files, procedures and
// lookups are then only registered, and take effect once runProcedure starts the form.
void frmCNVT() {
  Window w("Registro Convenios por Contratos");
  w.setHelp("Qt1cv:frmCNV");
  w.addSheet("?CurrentTab");
  generalTab(w);
  w.addTab("?Tab:2", "Observaciones", "?CurrentTab");
  addPromptedTextBox(w, "Observaciones :", "?CNVT:OBSERVACIONES", CNVT.OBSERVACIONES, "?Tab:2");
  w.addButton("?OK", "Aceptar");
  w.addButton("?Cancel", "Cancelar");
  w.addButton("?Help", "Ayuda");

  FormManager form(w, "Qt1cv:frmCNVT", Relate.CNVT);
  form.setTranslator(moduleTranslator());
  form.setErrors(moduleErrors());
  // CNV and PRO are added because the two lookups below search them; CNVT itself comes in through
  // the constructor.
  form.addFile(Relate.CNV);
  form.addFile(Relate.PRO);
  form.setCancelControl("?Cancel");
  form.setControlNames({"?CNVT:NROCONTRATO", "?CNVT:DESCRIPCION", "?CNVT:IDTERCERO", "?CallLookup:3", "?CNVT:NIT",
                        "?CallLookup", "?CNVT:FECHA_INI_DATE", "?Button7", "?CNVT:FECHA_FIN_DATE", "?Button8",
                        "?CNVT:INTERVENTOR", "?CNVT:RESPONSABLE", "?CNVT:VALORPRESUPESTO", "?CNVT:VALORIMPTO",
                        "?CNVT:RECIBOPUBLICACION", "?CNVT:VALORPUBLICACION", "?OK", "?Cancel", "?Help"});
  // These numbers belong to this form alone and are what `.call` refers to below: 1 opens the
  // third-party browse, 2 the agreement browse.
  form.addCall(1, pwlc0::BRWPRO);
  form.addCall(2, BrwCNV);

  form.addLookup({.entry = "?CNVT:IDTERCERO", .button = "?CallLookup:3", .field = CNVT.IDTERCERO, .file = Access.PRO,
                  .key = PRO.PROLLAVE, .code = PRO.IDTERCERO, .call = 1});
  // This lookup is independent of the one above: the third party entered is not compared with the
  // agreement's own CNV.IDTERCERO, so the two may differ.
  form.addLookup({.entry = "?CNVT:NIT", .button = "?CallLookup", .field = CNVT.NIT, .file = Access.CNV,
                  .key = CNV.CNVLLAVE, .code = CNV.CONVENIO, .call = 2});
  form.addDateButton("?Button7", CNVT.FECHA_INI_DATE);
  form.addDateButton("?Button8", CNVT.FECHA_FIN_DATE);

  // Only the end date gets a default, the value of openEndDate(), which the user replaces when the
  // contract has a definite end. The start date is left as the new record has it.
  form.setDefaults([] { CNVT.FECHA_FIN_DATE = openEndDate(); });
  form.setActionText({"Record Will Be Added", "Record Will Be Changed"});
  runProcedure(form);
}

// Callers that go by exported name depend on this string, whereas BrwCNVT uses the function
// directly.
QT1CV_EXPORT("QT1CV:FRMCNVT@F", frmCNVT);

}  // namespace qt1cv
