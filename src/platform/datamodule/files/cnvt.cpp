/*
 * Defines the column layout of CNVT, a record dominated by one very long text column, and the
 * per-thread buffer built on it. The layout is made on the first call and shared afterwards, while
 * field values belong to the thread that set them.
 */
#include "platform/datamodule/files/cnvt.h"

namespace qt1cv {

const FileLayout& cnvtLayout() {
  // The columns before at(169) already end there: 41 + 31 + 21 + 21 + 21 + 18 = 153, plus four
  // date and time columns of 4 bytes. A width changed above it has to be matched in at and in
  // build. OBSERVACIONES then runs from 169 to 31169. The reserved columns take up bytes too, so
  // dropping one would shift what follows.
  static const FileLayout layout = LayoutBuilder("CNVT")
                                       .cstring("NROCONTRATO", 41)
                                       .cstring("DESCRIPCION", 31)
                                       .cstring("IDTERCERO", 21)
                                       .reserved("RESERVADO04", 21)
                                       .cstring("NIT", 21)
                                       .reserved("RESERVADO06", 18)
                                       .date("FECHA_INI_DATE")
                                       .time("FECHA_INI_TIME")
                                       .date("FECHA_FIN_DATE")
                                       .time("FECHA_FIN_TIME")
                                       .at(169)
                                       .cstring("OBSERVACIONES", 31000)
                                       .cstring("INTERVENTOR", 61)
                                       .cstring("RESPONSABLE", 61)
                                       .real("VALORPRESUPESTO")
                                       .cstring("NOMBRECORTO", 255)
                                       .cstring("OBJETO", 255)
                                       .reserved("RESERVADO17", 296)
                                       .cstring("IMAGENIMPTO", 255)
                                       .cstring("VALORIMPTO", 41)
                                       .cstring("RECIBOPUBLICACION", 41)
                                       .reserved("RESERVADO22", 255)
                                       .cstring("VALORPUBLICACION", 41)
                                       .reserved("RESERVADO24", 284)
                                       .key("CNVTLLAVE", {"NROCONTRATO"})
                                       // an order, not unique
                                       .key("CNVTLLAVE1", {"DESCRIPCION"}, false)
                                       .build(33022);
  return layout;
}

thread_local CNVTRecord CNVT;

}  // namespace qt1cv
