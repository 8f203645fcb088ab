// Qt1cv:frmCNV, "Registro Convenios de Facturacion": the update form of the billing agreements
// (CNV). The agreement browses call it to add, change, delete or view the agreement in the CNV
// buffer. Its codes are checked against their files: the contract (CNVT), the client (PRO), the
// billing and treasury policies and the document format (PLT); the policy lookup lists the kind
// this form sets first, and the form leaves that kind set. Dates may be in any order and the
// state is free text: the form checks nothing else, and a duplicate code is refused on writing.
#include "module/agreements/agreements.h"
#include "module/frame/exports.h"
#include "module/frame/module.h"
#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/siblings/lookups.h"
#include "runtime/core/date.h"
#include "runtime/ui/form/form_manager.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

namespace {

// Three lookups of the form run the same procedure, call 3, over the same file, so the kind of row
// wanted travels in the global GLO.TIPOPLT. This one serves both ?CNV:POLITICA and ?CNV:PLTFCT: a
// change to its string reaches both.
void billingPolicies() { GLO.TIPOPLT = "Politica"; }
void documentFormats() { GLO.TIPOPLT = "Documento"; }

// The entries work straight on the CNV buffer. frmCNV refers to these controls again by name, in
// the control list, the lookups and the date buttons; the names are plain strings, so the compiler
// does not notice one renamed in a single place.
void generalTab(Window& w) {
  const std::string tab = "?Tab:1";
  w.addTab(tab, "General", "?CurrentTab");
  addPromptedEntry(w, "Convenio :", "?CNV:CONVENIO", CNV.CONVENIO, "@s20", tab);
  addPromptedEntry(w, "Nro Contrato :", "?CNV:NROCONTRATO", CNV.NROCONTRATO, "@s40", tab);
  // The number after "?CallLookup:" is neither the screen order nor the call number: this button
  // runs call 1, ?CallLookup:3 runs call 2, and ?CallLookup, ?CallLookup:2 and ?CallLookup:4 all
  // run call 3.
  w.addButton("?CallLookup:5", "...").in(tab);
  addPromptedEntry(w, "Descripción :", "?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30", tab);
  addPromptedEntry(w, "Tercero :", "?CNV:IDTERCERO", CNV.IDTERCERO, "@s20", tab);
  w.addButton("?CallLookup:3", "...").in(tab);
  // The two dates and their buttons take the group as parent, not the tab; the group alone is
  // placed in the tab.
  w.addGroup("?Group1", "Fecha de Vigencia  ").in(tab);
  addPromptedEntry(w, " Inicial :", "?CNV:FECHA_INI", CNV.FECHA_INI, "@d6.", "?Group1").status("FECHA INICIAL");
  w.addButton("?Button7", "C").in("?Group1");
  addPromptedEntry(w, " Final :", "?CNV:FECHA_FIN", CNV.FECHA_FIN, "@d6.", "?Group1").status("FECHA FINAL");
  w.addButton("?Button8", "C").in("?Group1");
  addPromptedEntry(w, "Política :", "?CNV:POLITICA", CNV.POLITICA, "@s8", tab);
  w.addButton("?CallLookup", "...").in(tab);
  addPromptedEntry(w, "Formato :", "?CNV:FORMATO", CNV.FORMATO, "@s8", tab);
  w.addButton("?CallLookup:2", "...").in(tab);
  addPromptedEntry(w, "Politica de Tesoreria :", "?CNV:PLTFCT", CNV.PLTFCT, "@s9", tab).status("POLITICA DE TESORERIA");
  w.addButton("?CallLookup:4", "...").in(tab);
  addPromptedEntry(w, "Interventor :", "?CNV:INTERVENTOR", CNV.INTERVENTOR, "@s60", tab).status("Interventor");
  addPromptedEntry(w, "Responsable :", "?CNV:RESPONSABLE", CNV.RESPONSABLE, "@s60", tab).status("Responsable");
  addPromptedEntry(w, "Direccion de Envio :", "?CNV:DIRECCIONENVIO", CNV.DIRECCIONENVIO, "@s100", tab)
      .status("Direccion de Envio");
  addPromptedEntry(w, "Valor del Presupuesto :", "?CNV:VALORPRESUPESTO", CNV.VALORPRESUPESTO, "@n10.2", tab)
      .status("Valor del Presupuesto");
  addPromptedEntry(w, "Estado :", "?CNV:ESTADO", CNV.ESTADO, "@s1", tab).status("Esatdo '' Aporbado C, cotizacion");
  addPromptedEntry(w, "Cupo :", "?CNV:CUPO", CNV.CUPO, "@n10.2", tab).status("Tope Minimo");
  addPromptedEntry(w, "Por Tope :", "?CNV:IND_PAQUETE", CNV.IND_PAQUETE, "@s1", tab).status("Por Tope");
}

void remarksTab(Window& w) {
  w.addTab("?Tab:2", "Observaciones", "?CurrentTab");
  addPromptedTextBox(w, "Observaciones :", "?CNV:OBSERVACIONES", CNV.OBSERVACIONES, "?Tab:2").status("OBSERVACIONES");
}

// No lookup is tied to the entries of this tab, so the codes typed here are not compared with a
// file.
void accountingTab(Window& w) {
  const std::string tab = "?Tab:3";
  w.addTab(tab, "De la Contabilizacion", "?CurrentTab");
  addPromptedEntry(w, "Transacción :", "?CNV:FCTTRANSACCION", CNV.FCTTRANSACCION, "@s16", tab)
      .status("Código de la Transacción Bancaria");
  addPromptedEntry(w, "Código del Tipo de Documento :", "?CNV:FCTTIPO", CNV.FCTTIPO, "@s20", tab)
      .status("Código del Tipo de Documento :");
  addPromptedEntry(w, "Subtipo de Documento :", "?CNV:FCTSUBTIPO", CNV.FCTSUBTIPO, "@s20", tab)
      .status("Subtipo de Documento :");
  addPromptedEntry(w, "Moneda :", "?CNV:FCTMONEDA", CNV.FCTMONEDA, "@s3", tab).status("Moneda :");
  addPromptedEntry(w, "Plazo:", "?CNV:FCTPLAZO", CNV.FCTPLAZO, "@n5", tab).status("Plazo de pago - dias");
  addPromptedEntry(w, "Amortizacion :", "?CNV:FCTAMORTIZACION", CNV.FCTAMORTIZACION, "@n5", tab)
      .status("Amortizacion :");
  addPromptedEntry(w, "Código del Cobrador :", "?CNV:FCTCOBRADOR", CNV.FCTCOBRADOR, "@s20", tab)
      .status("Código del Cobrador :");
}

}  // namespace

void frmCNV() {
  Window w("Registro Convenios de Facturacion");
  w.setHelp("Qt1cv:frmCNV");
  // The sheet comes before the tabs because each of the three names ?CurrentTab as its parent.
  w.addSheet("?CurrentTab");
  generalTab(w);
  remarksTab(w);
  accountingTab(w);
  w.addButton("?OK", "Aceptar");
  w.addButton("?Cancel", "Cancelar");
  w.addButton("?Help", "Ayuda");

  FormManager form(w, "Qt1cv:frmCNV", Relate.CNV);
  form.setTranslator(moduleTranslator());
  form.setErrors(moduleErrors());
  // The files the lookups read, besides CNV itself. A lookup on a further file needs that file
  // added here too.
  form.addFile(Relate.CNVT);
  form.addFile(Relate.PLT);
  form.addFile(Relate.PRO);
  form.setCancelControl("?Cancel");
  // The names follow the order on the window, with each lookup or date button straight after the
  // entry it fills.
  form.setControlNames({"?CNV:CONVENIO", "?CNV:NROCONTRATO", "?CallLookup:5", "?CNV:DESCRIPCION", "?CNV:IDTERCERO",
                        "?CallLookup:3", "?CNV:FECHA_INI", "?Button7", "?CNV:FECHA_FIN", "?Button8", "?CNV:POLITICA",
                        "?CallLookup", "?CNV:FORMATO", "?CallLookup:2", "?CNV:PLTFCT", "?CallLookup:4",
                        "?CNV:INTERVENTOR", "?CNV:RESPONSABLE", "?CNV:DIRECCIONENVIO", "?CNV:VALORPRESUPESTO",
                        "?CNV:ESTADO", "?CNV:CUPO", "?CNV:IND_PAQUETE", "?CNV:FCTTRANSACCION", "?CNV:FCTTIPO",
                        "?CNV:FCTSUBTIPO", "?CNV:FCTMONEDA", "?CNV:FCTPLAZO", "?CNV:FCTAMORTIZACION",
                        "?CNV:FCTCOBRADOR", "?OK", "?Cancel", "?Help"});
  // These numbers are local to the form: a lookup's .call picks its select procedure by them.
  form.addCall(1, BrwCNVT);
  form.addCall(2, pwlc0::BRWPRO);
  for (int number : {3, 4, 5}) form.addCall(number, tpol::BRWPLT);

  // Ties an entry, its button and the CNV field to a file: .code is that file's field holding the
  // code, .key the key it is sought by, and .call the procedure that lets the user choose one.
  form.addLookup({.entry = "?CNV:NROCONTRATO", .button = "?CallLookup:5", .field = CNV.NROCONTRATO, .file = Access.CNVT,
                  .key = CNVT.CNVTLLAVE, .code = CNVT.NROCONTRATO, .call = 1});
  form.addLookup({.entry = "?CNV:IDTERCERO", .button = "?CallLookup:3", .field = CNV.IDTERCERO, .file = Access.PRO,
                  .key = PRO.PROLLAVE, .code = PRO.IDTERCERO, .call = 2});
  // The kind is also set when the entry is accepted, since another lookup may have changed it. For
  // example, opening the format list leaves GLO.TIPOPLT at "Documento"; accepting a policy then
  // puts "Politica" back.
  form.addLookup({.entry = "?CNV:POLITICA", .button = "?CallLookup", .field = CNV.POLITICA, .file = Access.PLT,
                  .key = PLT.PLTLLAVE, .code = PLT.CODIGO, .call = 3, .prepare = billingPolicies,
                  .prepareOnAccept = true});
  // Same file, key and code field as the policy lookup; only the kind set by .prepare tells the
  // two apart.
  form.addLookup({.entry = "?CNV:FORMATO", .button = "?CallLookup:2", .field = CNV.FORMATO, .file = Access.PLT,
                  .key = PLT.PLTLLAVE, .code = PLT.CODIGO, .call = 3, .prepare = documentFormats});
  // The treasury policy is chosen from the same kind, "Politica", as the billing policy.
  form.addLookup({.entry = "?CNV:PLTFCT", .button = "?CallLookup:4", .field = CNV.PLTFCT, .file = Access.PLT,
                  .key = PLT.PLTLLAVE, .code = PLT.CODIGO, .call = 3, .prepare = billingPolicies,
                  .prepareOnAccept = true});
  form.addDateButton("?Button7", CNV.FECHA_INI);
  form.addDateButton("?Button8", CNV.FECHA_FIN);

  // The three codes are values of PLT.CODIGO, the field the lookups of these entries compare with,
  // so a replacement must be a code held there. The initial date gets no default, while the final
  // one starts as the open end date.
  form.setDefaults([] {
    CNV.FECHA_FIN = openEndDate();
    CNV.POLITICA = "OLQCV";
    CNV.FORMATO = "FCT01";
    CNV.PLTFCT = "CIRCV";
    CNV.ESTADO = "C";
  });
  form.setActionText({"Record Will Be Added", "Record Will Be Changed"});
  runProcedure(form);
}

// The quoted name is the one other modules use, so it must stay as it is even if the function is
// renamed. Within the module the function is used directly, as BrwCNVCPV does for its call 1.
QT1CV_EXPORT("QT1CV:FRMCNV@F", frmCNV);

}  // namespace qt1cv
