#include "platform/datamodule/files/sec.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& secLayout() {
  static const FileLayout layout = LayoutBuilder("SEC")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("SECLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local SECRecord SEC;

}  // namespace qt1cv
