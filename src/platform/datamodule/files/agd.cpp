#include "platform/datamodule/files/agd.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& agdLayout() {
  static const FileLayout layout = LayoutBuilder("AGD")
                                       .cstring("AGRUPACION", 21)
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("AGDLLAVE", {"AGRUPACION", "CODIGO"})
                                       .build(103);
  return layout;
}

thread_local AGDRecord AGD;

}  // namespace qt1cv
