#include "platform/datamodule/files/plt.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& pltLayout() {
  static const FileLayout layout = LayoutBuilder("PLT")
                                       .cstring("CODIGO", 9)
                                       .cstring("TIPO", 11)
                                       .cstring("DESCRIPCION", 61)
                                       .key("PLTLLAVE", {"CODIGO"})
                                       .build(81);
  return layout;
}

thread_local PLTRecord PLT;

}  // namespace qt1cv
