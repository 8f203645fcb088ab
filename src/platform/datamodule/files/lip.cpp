#include "platform/datamodule/files/lip.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& lipLayout() {
  static const FileLayout layout = LayoutBuilder("LIP")
                                       .longInt("CNSLIP")
                                       .cstring("LISTA_PRECIOS", 21)
                                       .cstring("TIPO_DEPENDENCIA", 11)
                                       .key("LIPLLAVE0", {"CNSLIP"})
                                       .build(36);
  return layout;
}

thread_local LIPRecord LIP;

}  // namespace qt1cv
