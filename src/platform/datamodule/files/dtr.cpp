#include "platform/datamodule/files/dtr.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice. The module names a
// level by its code ("CCOSTO") and by its name ("Ccosto", "Depto"): the key ignores case.
// NOMBRE is the level's code-table name, ETIQUETA the caption of its codes.
const FileLayout& dtrLayout() {
  static const FileLayout layout = LayoutBuilder("DTR")
                                       .cstring("INDICE", 21)
                                       .cstring("NOMBRE", 61)
                                       .byte("PORCOMPANIA")
                                       .cstring("ETIQUETA", 41)
                                       .key("DTRLLAVE", {"INDICE"}, true, true)
                                       .build(124);
  return layout;
}

thread_local DTRRecord DTR;

}  // namespace qt1cv
