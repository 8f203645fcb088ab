#include "platform/datamodule/files/dts.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice. The forms spell
// level names in mixed and upper case ("Ccosto", "CCOSTO"): the key ignores case.
const FileLayout& dtsLayout() {
  static const FileLayout layout = LayoutBuilder("DTS")
                                       .cstring("INDICE", 21)
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 41)
                                       .key("DTSLLAVE", {"INDICE", "CODIGO"}, true, true)
                                       .build(83);
  return layout;
}

thread_local DTSRecord DTS;

}  // namespace qt1cv
