#include "platform/datamodule/files/cco.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& ccoLayout() {
  static const FileLayout layout = LayoutBuilder("CCO")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("CCOLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local CCORecord CCO;

}  // namespace qt1cv
