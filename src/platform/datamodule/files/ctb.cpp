#include "platform/datamodule/files/ctb.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& ctbLayout() {
  static const FileLayout layout = LayoutBuilder("CTB")
                                       .cstring("CODIGO", 5)
                                       .cstring("DESCRIPCION", 61)
                                       .cstring("IND_VENCE", 2)
                                       .key("CTBLLAVE", {"CODIGO"})
                                       .build(68);
  return layout;
}

thread_local CTBRecord CTB;

}  // namespace qt1cv
