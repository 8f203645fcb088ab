// Qt1cv:frmCNVA, "Registro de Articulos Por Convenio": the update form of one article line of an
// agreement (CNVA), called by the article browse. The article is checked among the articles of
// the user's company in the current warehouse, and a blank description takes the article's; the
// concept is checked among the line's agreement's concepts. Only an insert or a delete of a line
// writes audit entries, with the agreement's image.
#include "module/frame/exports.h"
#include "module/parameters/agreement_line.h"
#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

namespace {

void generalTab(Window& w) {
  const std::string tab = "?Tab:1";
  w.addTab(tab, "General", "?CurrentTab");
  w.addPrompt("?CNVA:CONVENIO:Prompt", "Convenio :", "?CNVA:CONVENIO").in(tab);
  w.addString("?CNVA:CONVENIO", CNVA.CONVENIO, "@s20").in(tab);
  addPromptedEntry(w, "Articulo :", "?CNVA:ARTICULO", CNVA.ARTICULO, "@s16", tab);
  w.addButton("?CallLookup", "...").in(tab);
  addPromptedEntry(w, "Descripción :", "?CNVA:DESCRIPCION", CNVA.DESCRIPCION, "@s150", tab);
  addPromptedEntry(w, "Tarifa :", "?CNVA:TARIFA", CNVA.TARIFA, "@n10.2", tab);
  addPromptedEntry(w, "Concepto :", "?CNVA:CPTCONVENIO", CNVA.CPTCONVENIO, "@s30", tab);
  w.addButton("?CallLookup:2", "...").in(tab);
}

}  // namespace

void frmCNVA() {
  Window w("Registro de Articulos Por Convenio");
  w.setHelp("Qt1cv:frmCNV");
  w.addSheet("?CurrentTab");
  generalTab(w);
  addLineFormButtons(w);

  FormManager form(w, "Qt1cv:frmCNVA", Relate.CNVA);
  form.addFile(Relate.ART);
  form.setControlNames({"?CNVA:ARTICULO", "?CallLookup", "?CNVA:DESCRIPCION", "?CNVA:TARIFA", "?CNVA:CPTCONVENIO",
                        "?CallLookup:2", "?OK", "?Cancel", "?Help"});
  form.addCall(1, SlcARTRLP);
  form.addLookup({.entry = "?CNVA:ARTICULO", .button = "?CallLookup", .field = CNVA.ARTICULO, .file = Access.ART,
                  .key = ART.ARTLLAVE, .code = ART.ARTICULO, .call = 1, .prepare = primeArticleKey,
                  .prepareOnAccept = true, .taken = [] { fillBlankDescription(CNVA.DESCRIPCION, ART.DESCRIPCION); }});
  setUpAgreementLine(form, {.agreement = CNVA.CONVENIO, .conceptCode = CNVA.CPTCONVENIO,
                            .conceptEntry = "?CNVA:CPTCONVENIO", .conceptButton = "?CallLookup:2", .conceptCall = 2});
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMCNVA@F", frmCNVA);

}  // namespace qt1cv
