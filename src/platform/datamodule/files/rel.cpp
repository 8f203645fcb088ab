#include "platform/datamodule/files/rel.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& relLayout() {
  static const FileLayout layout = LayoutBuilder("REL")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("RELLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local RELRecord REL;

}  // namespace qt1cv
