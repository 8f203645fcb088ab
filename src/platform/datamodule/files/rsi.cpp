#include "platform/datamodule/files/rsi.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& rsiLayout() {
  static const FileLayout layout = LayoutBuilder("RSI")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("RSILLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local RSIRecord RSI;

}  // namespace qt1cv
