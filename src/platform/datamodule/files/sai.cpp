/*
 * Defines the record layout of SAI and the thread's own buffer built on it.
 */
#include "platform/datamodule/files/sai.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& saiLayout() {
  // Built once, on the first call, then shared by the buffers of all threads. The 85 is the sum of
  // the widths: 4 for the long, 49 for the five texts with their terminators, 32 for the four
  // reals.
  static const FileLayout layout = LayoutBuilder("SAI")
                                       .longInt("CNSSAI")
                                       .cstring("COMPANIA", 21)
                                       .cstring("BODEGA", 3)
                                       .cstring("ANO", 5)
                                       .cstring("MES", 3)
                                       .cstring("ARTICULO", 17)
                                       .real("Q_INICIAL")
                                       .real("EXIST")
                                       .real("COSTO_I")
                                       .real("COSTO")
                                       .key("SAILLAVE1", {"COMPANIA", "BODEGA", "ARTICULO", "ANO", "MES"})
                                       .build(85);
  return layout;
}

thread_local SAIRecord SAI;

}  // namespace qt1cv
