/*
 * Holds the setup common to the agreement line forms and a browse run from a description. A form
 * registers its own files, controls and lookup, then passes its agreement and concept fields here;
 * the callbacks set up act later, while the form runs. They work through shared record buffers:
 * CNV supplies a new line's agreement, while CPTV and ART receive the keys that the lookups search
 * by.
 */
#include "module/parameters/agreement_line.h"

#include "module/frame/exports.h"
#include "module/frame/module.h"
#include "module/frame/module_window.h"
#include "runtime/ui/browse.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"

namespace qt1cv {

void setUpAgreementLine(FormManager& form, const AgreementLine& line) {
  // The callbacks outlive this call, and `line` is a temporary in the callers, so they capture a
  // pointer to the field itself rather than a reference to `line`.
  Field* agreement = &line.agreement;
  form.setTranslator(moduleTranslator());
  form.setErrors(moduleErrors());
  form.addFile(Relate.CNV);
  form.addFile(Relate.CPTV);
  form.setAuditRecord(CNV);
  form.setCancelControl("?Cancel");
  form.setDefaults([agreement] { *agreement = CNV.CONVENIO; });
  FormManager* f = &form;
  // Tests the line's own field, which the default above fills from CNV on an insert. Other
  // requests pass unchecked.
  form.onOpened([f, agreement] {
    if (f->request() != InsertRecord || !isBlank(agreement->str())) return;
    message("Debe Indicar EL CONVENIO  ", "Atencion", Icon::Stop);
    f->SetResponse(RequestCancelled);
  });
  // The lookup (Qt1cv:SlcCPTVcnv, of the concepts' subsystem) lists the concepts of the agreement
  // in the CNV buffer, which the form puts back when the lookup returns.
  form.addCall(line.conceptCall, [agreement] {
    CNV.CONVENIO = agreement->str();
    callExported("QT1CV:SLCCPTVCNV@F");
  });
  // The agreement is set before the search; otherwise the code would be sought under whatever
  // agreement CPTV last held.
  form.addLookup({.entry = line.conceptEntry, .button = line.conceptButton, .field = line.conceptCode,
                  .file = Access.CPTV, .key = CPTV.CPTVLLAVE, .code = CPTV.CONCEPTO, .call = line.conceptCall,
                  .prepare = [agreement] { CPTV.CONVENIO = agreement->str(); }});
}

void primeArticleKey() {
  ART.COMPANIA = GLO.CIAUSR.clip();
  ART.BODEGA = GLO.BODEGA.setIfBlank("01");
}

void addLineFormButtons(Window& w) {
  w.addButton("?OK", "Aceptar");
  w.addButton("?Cancel", "Cancelar");
  w.addButton("?Help", "Ayuda");
}

// Text already entered stays, even when another article or trade is chosen later.
void fillBlankDescription(Field& description, const Field& source) {
  if (isBlank(description.str())) description = source;
}

}  // namespace qt1cv

namespace qt1cv {

void runAgreementLinesBrowse(const AgreementLinesBrowse& s) {
  Window w(s.caption);
  w.setHelp(s.help);
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", s.tab, "?CurrentTab");
  w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20").in("?Tab:1");
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30").in("?Tab:1");
  w.addList("?Browse:1", s.columns).status(s.listStatus);
  addBrowseButtons(w);

  WindowManager m(w, s.procedure);
  ModuleWindow furniture(m, /*minimumSize=*/false);
  m.addFile(Relate.CNV);
  m.addFile(s.file);
  m.setControlNames({"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);
  // SetUpdateProcedure below names this same number; the two must stay equal.
  m.addCall(1, s.form);

  BrowseClass b(m, "?Browse:1", s.file.file());
  b.SetSelectControl("?Select:2");
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  b.SetUpdateProcedure(1);
  b.AddSortOrder(s.order);
  for (const Binding& f : s.fields) b.AddField(f);
  runProcedure(m);
}

}  // namespace qt1cv
