// Qt1cv:FrmCCOV, "Registro de Estructura Administrativa  por Convenios": the form of an agreement's
// structure code where the agreement and its relation are chosen: the agreement is checked among
// the relations (Qt1cv:BrwCNVR), and the relation chosen there sets the level of the code. The
// update form of the browse of every agreement's codes.
#include "module/concepts/concepts.h"
#include "module/concepts/structure_code_form.h"
#include "module/frame/exports.h"

namespace qt1cv {

void FrmCCOV() {
  static const StructureCodeFormTwin twin{
      .procedure = "Qt1cv:FrmCCOV",
      .agreementEntry = true,
      .actionText = {"Registrando Estructuras", "Cambiando Estructuras", ActionText::Where::StatusBar},
      .controlNames = {"?CCOV:CODIGO", "?Button6", "?CallLookup:2", "?CCOV:INDICETRC", "?CCOV:CONVENIO",
                       "?CCOV:CODIGO_EQV", "?CCOV:DESCRIPCION", "?CCOV:POL_CONTABLE", "?CallLookup:3", "?OK", "?Cancel",
                       "?Help"}};
  runStructureCodeForm(twin);
}

QT1CV_EXPORT("QT1CV:FRMCCOV@F", FrmCCOV);

}  // namespace qt1cv
