#include "platform/datamodule/files/tcot.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& tcotLayout() {
  static const FileLayout layout = LayoutBuilder("TCOT")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("TCOTLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local TCOTRecord TCOT;

}  // namespace qt1cv
