// Qt1cv:FrmCNVRCnv, "Registro Convenios Relaciones": the relation form under a fixed agreement,
// the one its caller (the administrative structure of one agreement) holds in the CNV buffer.
// Only the structure level is entered; the agreement is shown with its description.
#include "module/frame/exports.h"
#include "module/parameters/parameters.h"
#include "module/parameters/relation_form.h"
#include "platform/datamodule/files.h"

namespace qt1cv {

void FrmCNVRCnv() {
  Window w("Registro Convenios Relaciones");
  w.setHelp("UpdateCNVR");
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "General", "?CurrentTab");
  w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20").in("?Tab:1");
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30").in("?Tab:1");
  addLevelAndButtons(w);

  FormManager form(w, "Qt1cv:FrmCNVRCnv", Relate.CNVR);
  form.setControlNames({"?CNVR:INDICETRC", "?CallLookup:2", "?OK", "?Cancel", "?Help"});
  form.setDefaults([] { CNVR.CONVENIO = CNV.CONVENIO; });
  setUpRelationForm(form, 1);
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMCNVRCNV@F", FrmCNVRCnv);

}  // namespace qt1cv
