// PWLC2's lookup: bank branches.
#include "platform/datamodule/files.h"
#include "platform/siblings/lookups.h"
#include "platform/siblings/select_list.h"

namespace qt1cv::pwlc2 {

// No bank bounds the list: it runs over all of BCU, opening at the primed first component of
// BCU.BCULLAVE.
void BRWBCO() {
  runSelectList({"Bancos y Sucursales", "PWLC2:BRWBCO", Relate.BCU, BCU.BCULLAVE,
                 {{"Banco", BCU.BANCO}, {"Sucursal", BCU.SUCURSAL}, {"Descripcion", BCU.DESCRIPCION}}});
}

}  // namespace qt1cv::pwlc2
