// QTCO3's lookup: contributor types.
#include "platform/datamodule/files.h"
#include "platform/siblings/lookups.h"
#include "platform/siblings/select_list.h"

namespace qt1cv::qtco3 {

// Only the code column needs a header here, because runCodeList adds "Descripcion" for the second
// column itself.
void BRWTCOT() {
  runCodeList("Tipos de Cotizante", "QTCO3:BRWTCOT", Relate.TCOT, TCOT.TCOTLLAVE, {"Codigo", TCOT.CODIGO},
              TCOT.DESCRIPCION);
}

}  // namespace qt1cv::qtco3
