/*
 * Defines the column layout of CNVA and the per-thread buffer built on it; the buffer's
 * constructor asks for the layout, which is then shared by the threads.
 */
#include "platform/datamodule/files/cnva.h"

namespace qt1cv {

const FileLayout& cnvaLayout() {
  // Widths add up to the length given to build: 4 + 21 + 17 + 151 + 31 + 8 + 8 + 31 + 8 = 279.
  static const FileLayout layout = LayoutBuilder("CNVA")
                                       .longInt("CNSCNVA")
                                       .autoNumber()
                                       .cstring("CONVENIO", 21)
                                       .cstring("ARTICULO", 17)
                                       .cstring("DESCRIPCION", 151)
                                       .cstring("IVA", 31)
                                       .real("CUPO")
                                       .real("PERODICIDAD")
                                       .cstring("CPTCONVENIO", 31)
                                       .real("TARIFA")
                                       .key("CNVALLAVE", {"CONVENIO", "ARTICULO"})
                                       .build(279);
  return layout;
}

thread_local CNVARecord CNVA;

}  // namespace qt1cv
