#include "platform/datamodule/files/trc.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice. The module names a
// level by its code ("CCOSTO") and by its name ("Ccosto", "Depto"): the key ignores case.
const FileLayout& trcLayout() {
  static const FileLayout layout = LayoutBuilder("TRC")
                                       .cstring("COMPANIA", 21)
                                       .cstring("INDICE", 21)
                                       .cstring("DEPENDENCIA", 2)
                                       .key("TRCLLAVE", {"COMPANIA", "INDICE"}, true, true)
                                       .build(44);
  return layout;
}

thread_local TRCRecord TRC;

}  // namespace qt1cv
