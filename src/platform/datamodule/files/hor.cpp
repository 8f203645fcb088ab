#include "platform/datamodule/files/hor.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& horLayout() {
  static const FileLayout layout = LayoutBuilder("HOR")
                                       .cstring("CODIGO", 5)
                                       .cstring("DESCRIPCION", 61)
                                       .key("HORLLAVE", {"CODIGO"})
                                       .build(66);
  return layout;
}

thread_local HORRecord HOR;

}  // namespace qt1cv
