#include "platform/datamodule/files/tva.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& tvaLayout() {
  static const FileLayout layout = LayoutBuilder("TVA")
                                       .cstring("CODIGO", 5)
                                       .cstring("DESCRIPCION", 61)
                                       .key("TVALLAVE", {"CODIGO"})
                                       .build(66);
  return layout;
}

thread_local TVARecord TVA;

}  // namespace qt1cv
