#include "platform/datamodule/files/cpt.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& cptLayout() {
  static const FileLayout layout = LayoutBuilder("CPT")
                                       .cstring("CONCEPTO", 5)
                                       .cstring("DESCRIPCION", 61)
                                       .longInt("PRIORIDAD")
                                       .cstring("POL_FCT", 6)
                                       .key("CPTLLAVE", {"CONCEPTO"})
                                       .build(76);
  return layout;
}

thread_local CPTRecord CPT;

}  // namespace qt1cv
