/*
 * Describes the ART record once for the whole program and gives each thread its own buffer over
 * that description. ARTRecord's constructor asks artLayout() for the layout, which is built on the
 * first such call, so it exists before any field is bound, whatever order the program's globals
 * are initialised in.
 */
#include "platform/datamodule/files/art.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& artLayout() {
  // The widths add up to the total given to build(), with 4 bytes for the long integer and 4 for
  // the date: CNSART to ARTICULO end at 45, UND at 429, F_ULTTRANS at 433 and IVA at 552. A
  // changed width changes that total too.
  static const FileLayout layout = LayoutBuilder("ART")
                                       .longInt("CNSART")
                                       .cstring("COMPANIA", 21)
                                       .cstring("BODEGA", 3)
                                       .cstring("ARTICULO", 17)
                                       .cstring("DESCRIPCION", 251)
                                       .cstring("PRESENTACION", 81)
                                       .cstring("GRUPO", 21)
                                       .cstring("SUBGRUPO", 21)
                                       .cstring("TIPO", 2)
                                       .cstring("ESTANTE", 3)
                                       .cstring("UND", 5)
                                       .date("F_ULTTRANS")
                                       .cstring("IDALTERNA", 21)
                                       .cstring("DESCALTERNA", 81)
                                       .cstring("IVA", 17)
                                       .key("ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"})
                                       // an order, not unique
                                       .key("ARTLLAVE8", {"COMPANIA", "BODEGA", "PRESENTACION"}, false)
                                       .key("ARTLLAVE4", {"COMPANIA", "BODEGA", "DESCALTERNA"}, false)
                                       .key("ARTLLAVE3", {"COMPANIA", "BODEGA", "IDALTERNA"}, false)
                                       .key("ARTLLAVE5", {"COMPANIA", "BODEGA", "DESCRIPCION"}, false)
                                       .build(552);
  return layout;
}

thread_local ARTRecord ART;

}  // namespace qt1cv
