#include "platform/datamodule/files/cad.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& cadLayout() {
  static const FileLayout layout = LayoutBuilder("CAD")
                                       .cstring("AGRUPACION", 5)
                                       .cstring("CONCEPTO", 5)
                                       .real("PORCENTAJE")
                                       .cstring("CLASE", 2)
                                       .key("CADLLAVE", {"AGRUPACION", "CONCEPTO"})
                                       .build(20);
  return layout;
}

thread_local CADRecord CAD;

}  // namespace qt1cv
