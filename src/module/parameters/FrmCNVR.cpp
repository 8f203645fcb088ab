// Qt1cv:FrmCNVR, "Registro Convenios Relaciones": the update form of one relation, in which both
// the agreement and the structure level are entered and looked up. The relation browse is its
// caller. It checks nothing beyond its two lookups (a pair already stored is refused on writing).
#include "module/agreements/agreements.h"
#include "module/frame/exports.h"
#include "module/parameters/parameters.h"
#include "module/parameters/relation_form.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

void FrmCNVR() {
  Window w("Registro Convenios Relaciones");
  w.setHelp("UpdateCNVR");
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "General", "?CurrentTab");
  addPromptedEntry(w, "Convenio :", "?CNVR:CONVENIO", CNVR.CONVENIO, "@s20", "?Tab:1");
  w.addButton("?CallLookup", "...").in("?Tab:1");
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30").in("?Tab:1");
  addLevelAndButtons(w);

  FormManager form(w, "Qt1cv:FrmCNVR", Relate.CNVR);
  form.setControlNames(
      {"?CNVR:CONVENIO", "?CallLookup", "?CNVR:INDICETRC", "?CallLookup:2", "?OK", "?Cancel", "?Help"});
  form.addCall(1, SlcCnv);
  form.addLookup({.entry = "?CNVR:CONVENIO", .button = "?CallLookup", .field = CNVR.CONVENIO, .file = Access.CNV,
                  .key = CNV.CNVLLAVE, .code = CNV.CONVENIO, .call = 1});
  setUpRelationForm(form, 2);
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMCNVR@F", FrmCNVR);

}  // namespace qt1cv
