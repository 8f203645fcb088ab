#include "platform/datamodule/files/vsv.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& vsvLayout() {
  static const FileLayout layout = LayoutBuilder("VSV")
                                       .cstring("IDVARIABLE", 41)
                                       .cstring("DESCRIPCION", 101)
                                       .cstring("TIPO", 13)
                                       .cstring("DEFECTO", 256)
                                       .cstring("VALOR", 256)
                                       .key("VSVLLAVE", {"IDVARIABLE"}, true, true)
                                       .build(667);
  return layout;
}

thread_local VSVRecord VSV;

}  // namespace qt1cv
