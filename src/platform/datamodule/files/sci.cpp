#include "platform/datamodule/files/sci.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& sciLayout() {
  static const FileLayout layout = LayoutBuilder("SCI")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("SCILLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local SCIRecord SCI;

}  // namespace qt1cv
