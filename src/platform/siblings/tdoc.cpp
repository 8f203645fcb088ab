// TDOC's lookup: contract types.
#include "platform/datamodule/files.h"
#include "platform/siblings/lookups.h"
#include "platform/siblings/select_list.h"

namespace qt1cv::tdoc {

// The third column, CTB.IND_VENCE, does not fit runCodeList's code and description, so the list is
// described in full.
void BRWCTB() {
  runSelectList({"Contratos de Trabajo", "TDOC:BRWCTB", Relate.CTB, CTB.CTBLLAVE,
                 {{"Codigo", CTB.CODIGO}, {"Descripcion", CTB.DESCRIPCION}, {"Vence", CTB.IND_VENCE}}});
}

}  // namespace qt1cv::tdoc
