#include "platform/datamodule/files/mtr.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& mtrLayout() {
  static const FileLayout layout = LayoutBuilder("MTR")
                                       .cstring("CODIGO", 3)
                                       .cstring("DESCRIPCION", 61)
                                       .key("MTRLLAVE", {"CODIGO"})
                                       .build(64);
  return layout;
}

thread_local MTRRecord MTR;

}  // namespace qt1cv
