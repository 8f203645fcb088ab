#include "platform/datamodule/files/bcu.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& bcuLayout() {
  static const FileLayout layout = LayoutBuilder("BCU")
                                       .cstring("BANCO", 3)
                                       .cstring("SUCURSAL", 3)
                                       .cstring("DESCRIPCION", 61)
                                       .key("BCULLAVE", {"BANCO", "SUCURSAL"})
                                       .build(67);
  return layout;
}

thread_local BCURecord BCU;

}  // namespace qt1cv
