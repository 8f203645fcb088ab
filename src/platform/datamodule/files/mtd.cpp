#include "platform/datamodule/files/mtd.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& mtdLayout() {
  static const FileLayout layout = LayoutBuilder("MTD")
                                       .cstring("INDICE", 21)
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 151)
                                       .key("MTDLLAVE", {"INDICE", "CODIGO"})
                                       .build(193);
  return layout;
}

thread_local MTDRecord MTD;

}  // namespace qt1cv
