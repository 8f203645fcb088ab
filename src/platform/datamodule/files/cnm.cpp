#include "platform/datamodule/files/cnm.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& cnmLayout() {
  static const FileLayout layout = LayoutBuilder("CNM")
                                       .cstring("CODIGO", 5)
                                       .cstring("DESCRIPCION", 61)
                                       .key("CNMLLAVE", {"CODIGO"})
                                       .build(66);
  return layout;
}

thread_local CNMRecord CNM;

}  // namespace qt1cv
