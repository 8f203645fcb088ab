#include "platform/datamodule/files/tur.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& turLayout() {
  static const FileLayout layout = LayoutBuilder("TUR")
                                       .cstring("CODIGO", 5)
                                       .cstring("DESCRIPCION", 61)
                                       .key("TURLLAVE", {"CODIGO"})
                                       .build(66);
  return layout;
}

thread_local TURRecord TUR;

}  // namespace qt1cv
