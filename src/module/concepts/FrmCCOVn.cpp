// Qt1cv:FrmCCOVn, "Registro de Estructura Administrativa  por Convenios": the form of a structure
// code inside the relation in the CNVR buffer (of the agreement in the CNV buffer), the update form
// of the codes list of an agreement's structure. A new code belongs to that agreement and relation.
#include "module/concepts/concepts.h"
#include "module/concepts/structure_code_form.h"
#include "module/frame/exports.h"

namespace qt1cv {

void FrmCCOVn() {
  static const StructureCodeFormTwin twin{
      .procedure = "Qt1cv:FrmCCOVn",
      .agreementEntry = false,
      .actionText = {"Registrando Centros de Costos", "Changing a CCOV Record", ActionText::Where::StatusBar},
      .controlNames = {"?CCOV:CODIGO", "?Button6", "?CCOV:CODIGO_EQV", "?CCOV:DESCRIPCION", "?CCOV:POL_CONTABLE",
                       "?CallLookup:3", "?OK", "?Cancel", "?Help"}};
  runStructureCodeForm(twin);
}

QT1CV_EXPORT("QT1CV:FRMCCOVN@F", FrmCCOVn);

}  // namespace qt1cv
