#include "platform/datamodule/files/rlp.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& rlpLayout() {
  static const FileLayout layout = LayoutBuilder("RLP")
                                       .longInt("CNSRLP")
                                       .longInt("CNSLIP")
                                       .cstring("LISTA_PRECIOS", 21)
                                       .cstring("IDENTIFICADOR", 21)
                                       .cstring("CODIGO_ITEM", 21)
                                       .real("PRECIO")
                                       .cstring("MONEDA_PATRON", 4)
                                       // an order, not unique
                                       .key("RLPLLAVE1", {"IDENTIFICADOR", "LISTA_PRECIOS"}, false)
                                       // an order, not unique
                                       .key("RLPLLAVE2", {"CNSLIP"}, false)
                                       .build(83);
  return layout;
}

thread_local RLPRecord RLP;

}  // namespace qt1cv
