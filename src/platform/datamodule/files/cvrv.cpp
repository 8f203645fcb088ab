/*
 * Defines the column layout of CVRV, three ways to order its rows, and the per-thread buffer built
 * on it.
 */
#include "platform/datamodule/files/cvrv.h"

namespace qt1cv {

const FileLayout& cvrvLayout() {
  // CVRVLLAVE1 has the columns of the unique key but starts with CONVENIO, so one agreement's rows
  // lie together. CVRVLLAVE2 omits CONVENIO: two agreements with the same CONCEPTO and VARIABLE_
  // share one value there, which is why it must allow duplicates.
  static const FileLayout layout = LayoutBuilder("CVRV")
                                       .cstring("CONCEPTO", 5)
                                       .cstring("CONVENIO", 21)
                                       .cstring("RELACION", 3)
                                       .cstring("ARGUMENTO", 21)
                                       .cstring("VARIABLE_", 21)
                                       .cstring("TP_VARIABLE", 13)
                                       .cstring("DATO", 21)
                                       .cstring("DESCRIPCION", 41)
                                       .cstring("REGLA", 256)
                                       // one per agreement, concept, name
                                       .key("CVRVLLAVE", {"CONCEPTO", "CONVENIO", "VARIABLE_"})
                                       // an order, not unique
                                       .key("CVRVLLAVE1", {"CONVENIO", "CONCEPTO", "VARIABLE_"}, false)
                                       // an order, not unique
                                       .key("CVRVLLAVE2", {"CONCEPTO", "VARIABLE_"}, false)
                                       .build(402);
  return layout;
}

thread_local CVRVRecord CVRV;

}  // namespace qt1cv
