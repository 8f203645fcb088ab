// TPOL's lookup: policies and formats.
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/siblings/lookups.h"
#include "platform/siblings/select_list.h"
#include "runtime/core/text.h"

namespace qt1cv::tpol {

// The kind is a filter and not a key bound, so the list still opens at the first component of
// PLT.PLTLLAVE. GLO:TIPOPLT is read anew at each test.
void BRWPLT() {
  runSelectList({"Politicas y Formatos", "TPOL:BRWPLT", Relate.PLT, PLT.PLTLLAVE,
                 {{"Codigo", PLT.CODIGO}, {"Descripcion", PLT.DESCRIPCION}, {"Tipo", PLT.TIPO}},
                 {},
                 [] { return sameText(PLT.TIPO.clip(), GLO.TIPOPLT.clip()); }});
}

}  // namespace qt1cv::tpol
