#include "platform/datamodule/files/dtup.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice. Level names are
// spelled in more than one way ("Division", "DIVISION"): their columns ignore case, also in the
// statements that the employee forms pass through.
const FileLayout& dtupLayout() {
  static const FileLayout layout = LayoutBuilder("DTUP")
                                       .cstring("COMPANIA", 21)
                                       .cstring("INDICEPAPA", 21)
                                       .noCase()
                                       .cstring("CODIGOPAPA", 21)
                                       .cstring("INDICEHIJO", 21)
                                       .noCase()
                                       .cstring("CODIGOHIJO", 21)
                                       .key("DTUPLLAVE", {"COMPANIA", "INDICEPAPA", "CODIGOPAPA", "INDICEHIJO"})
                                       .build(105);
  return layout;
}

thread_local DTUPRecord DTUP;

}  // namespace qt1cv
