#include "platform/datamodule/files/are.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& areLayout() {
  static const FileLayout layout = LayoutBuilder("ARE")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("ARELLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local ARERecord ARE;

}  // namespace qt1cv
