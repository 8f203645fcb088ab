#include "platform/datamodule/files/dpt.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& dptLayout() {
  static const FileLayout layout = LayoutBuilder("DPT")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("DPTLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local DPTRecord DPT;

}  // namespace qt1cv
