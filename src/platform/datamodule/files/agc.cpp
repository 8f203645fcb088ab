#include "platform/datamodule/files/agc.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& agcLayout() {
  static const FileLayout layout = LayoutBuilder("AGC")
                                       .cstring("AGRUPACION", 5)
                                       .cstring("DESCRIPCION", 61)
                                       .key("AGCLLAVE", {"AGRUPACION"})
                                       .build(66);
  return layout;
}

thread_local AGCRecord AGC;

}  // namespace qt1cv
