#include "platform/datamodule/files/agr.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& agrLayout() {
  static const FileLayout layout = LayoutBuilder("AGR")
                                       .cstring("AGRUPACION", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("AGRLLAVE", {"AGRUPACION"})
                                       .build(82);
  return layout;
}

thread_local AGRRecord AGR;

}  // namespace qt1cv
