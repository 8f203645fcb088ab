// Qt1cv:frmCNVO, "Registro de Oficios Por Convenio": the update form of one trade line of an
// agreement (CNVO), called by the trade browse. The trade is checked in the trade catalogue among
// the trades the user may see (a hidden trade counts as missing and opens the catalogue lookup),
// and a blank description takes the trade's; the concept is checked among the line's agreement's
// concepts. Only an insert or a delete of a line writes audit entries, with the agreement's image.
#include "module/frame/exports.h"
#include "module/parameters/agreement_line.h"
#include "module/parameters/parameters.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

namespace {

void generalTab(Window& w) {
  const std::string tab = "?Tab:1";
  w.addTab(tab, "General", "?CurrentTab");
  w.addPrompt("?CNVO:CONVENIO:Prompt", "Convenio :", "?CNVO:CONVENIO").in(tab);
  w.addString("?CNVO:CONVENIO", CNVO.CONVENIO, "@s20").in(tab);
  addPromptedEntry(w, "Oficio:", "?CNVO:OFICIO", CNVO.OFICIO, "@s12", tab).status("Código del Oficio");
  w.addButton("?CallLookup", "...").in(tab);
  addPromptedEntry(w, "Descripción:", "?CNVO:DESCRIPCION", CNVO.DESCRIPCION, "@s150", tab)
      .status("Descripción del Oficio");
  addPromptedEntry(w, "Número de Puestos :", "?CNVO:NRO_PLAZAS", CNVO.NRO_PLAZAS, "@n4", tab)
      .status("Número de Puestos");
  addPromptedEntry(w, "Tarifa :", "?CNVO:TARIFA", CNVO.TARIFA, "@n16.2", tab).status("Tarifa").tip("Tarifa");
  addPromptedEntry(w, "Concepto :", "?CNVO:CPTCONVENIO", CNVO.CPTCONVENIO, "@s30", tab)
      .status("Concepto del Convenio")
      .tip("Concepto del Convenio");
  w.addButton("?CallLookup:2", "...").in(tab);
}

bool visibleTrade() { return O_VERSELFSV(kTradeRows, OFI.OFICIO.clip()); }

}  // namespace

void frmCNVO() {
  Window w("Registro de Oficios Por Convenio");
  w.setHelp("Qt1cv:frmCNVO");
  w.addSheet("?CurrentTab");
  generalTab(w);
  addLineFormButtons(w);

  FormManager form(w, "Qt1cv:frmCNVO", Relate.CNVO);
  form.addFile(Relate.OFI);
  form.setControlNames({"?CallLookup", "?CNVO:OFICIO", "?CNVO:DESCRIPCION", "?CNVO:NRO_PLAZAS", "?CNVO:TARIFA",
                        "?CNVO:CPTCONVENIO", "?CallLookup:2", "?OK", "?Cancel", "?Help"});
  form.addCall(1, SLCOFI);
  form.addLookup({.entry = "?CNVO:OFICIO", .button = "?CallLookup", .field = CNVO.OFICIO, .file = Access.OFI,
                  .key = OFI.OFILLAVE, .code = OFI.OFICIO, .call = 1, .admits = visibleTrade,
                  .taken = [] { fillBlankDescription(CNVO.DESCRIPCION, OFI.DESCRIPCION); }});
  setUpAgreementLine(form, {.agreement = CNVO.CONVENIO, .conceptCode = CNVO.CPTCONVENIO,
                            .conceptEntry = "?CNVO:CPTCONVENIO", .conceptButton = "?CallLookup:2", .conceptCall = 2});
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMCNVO@F", frmCNVO);

}  // namespace qt1cv
