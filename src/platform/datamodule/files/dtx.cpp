#include "platform/datamodule/files/dtx.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice. The forms spell
// level names in mixed and upper case ("Ccosto", "CCOSTO"): the key ignores case.
const FileLayout& dtxLayout() {
  static const FileLayout layout = LayoutBuilder("DTX")
                                       .cstring("INDICE", 21)
                                       .cstring("CODIGO", 21)
                                       .cstring("COMPANIA", 21)
                                       .cstring("DESCRIPCION", 41)
                                       .key("DTXLLAVE", {"COMPANIA", "INDICE", "CODIGO"}, true, true)
                                       .build(104);
  return layout;
}

thread_local DTXRecord DTX;

}  // namespace qt1cv
