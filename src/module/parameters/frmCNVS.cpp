// Qt1cv:frmCNVS, "Registro de Sevicios Por Convenio": the update form of one service line of an
// agreement (CNVS), built as the article form with a code of the services table in place of the
// article. The services table of the code file MTD is named by the configuration variable
// CNV:SERVICIO, read into GLO:INDICEMTD as the form opens. The description is never filled from
// the code.
#include "module/frame/exports.h"
#include "module/parameters/agreement_line.h"
#include "module/parameters/parameters.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/siblings/lookups.h"
#include "runtime/core/text.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

namespace {

void generalTab(Window& w) {
  const std::string tab = "?Tab:1";
  w.addTab(tab, "General", "?CurrentTab");
  w.addPrompt("?CNVS:CONVENIO:Prompt", "Convenio :", "?CNVS:CONVENIO").in(tab);
  w.addString("?CNVS:CONVENIO", CNVS.CONVENIO, "@s20").in(tab);
  addPromptedEntry(w, "Servicio", "?CNVS:SERVICIO", CNVS.SERVICIO, "@s16", tab);
  w.addButton("?CallLookup:2", "...").in(tab);
  addPromptedEntry(w, "Descripción :", "?CNVS:DESCRIPCION", CNVS.DESCRIPCION, "@s150", tab);
  addPromptedEntry(w, "Tarifa", "?CNVS:TARIFA", CNVS.TARIFA, "@n10.2", tab);
  addPromptedEntry(w, "Concepto :", "?CNVS:CPTCONVENIO", CNVS.CPTCONVENIO, "@s30", tab);
  w.addButton("?CallLookup", "...").in(tab);
}

void readServicesTable() {
  const std::string name = "CNV:SERVICIO";
  GLO.INDICEMTD = cutToWidth(clip(LEERVSV(name, 0, "Indice de Tabla de Tipo de SERVICIOS", "Alfanumerica", name)), 20);
}

}  // namespace

void frmCNVS() {
  Window w("Registro de Sevicios Por Convenio");
  w.setHelp("Qt1cv:frmCNV");
  w.addSheet("?CurrentTab");
  generalTab(w);
  addLineFormButtons(w);

  FormManager form(w, "Qt1cv:frmCNVS", Relate.CNVS);
  form.addFile(Relate.MTD);
  form.addFile(Relate.VSV);
  form.setControlNames({"?CNVS:SERVICIO", "?CallLookup:2", "?CNVS:DESCRIPCION", "?CNVS:TARIFA", "?CNVS:CPTCONVENIO",
                        "?CallLookup", "?OK", "?Cancel", "?Help"});
  form.addCall(1, comun::BRWMTD);
  form.addLookup({.entry = "?CNVS:SERVICIO", .button = "?CallLookup:2", .field = CNVS.SERVICIO, .file = Access.MTD,
                  .key = MTD.MTDLLAVE, .code = MTD.CODIGO, .call = 1,
                  .prepare = [] { MTD.INDICE = GLO.INDICEMTD.clip(); }});
  setUpAgreementLine(form, {.agreement = CNVS.CONVENIO, .conceptCode = CNVS.CPTCONVENIO,
                            .conceptEntry = "?CNVS:CPTCONVENIO", .conceptButton = "?CallLookup", .conceptCall = 2});
  form.onOpened(readServicesTable);
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMCNVS@F", frmCNVS);

}  // namespace qt1cv
