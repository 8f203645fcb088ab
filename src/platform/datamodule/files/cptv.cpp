/*
 * Defines the column layout of CPTV, its two keys and the per-thread buffer built on it.
 */
#include "platform/datamodule/files/cptv.h"

namespace qt1cv {

const FileLayout& cptvLayout() {
  // Both keys run CONVENIO, then CONCEPTO. CPTVLLAVE allows one row per pair, so the same CONCEPTO
  // may appear under several agreements; CPTVLLAVE1 only orders. RESERVADO08 holds bytes 119 to
  // 146, which puts IMPUTACION at 146 and the end at 190.
  static const FileLayout layout = LayoutBuilder("CPTV")
                                       .cstring("CONCEPTO", 5)
                                       .cstring("CONVENIO", 21)
                                       .cstring("CPTCNV", 5)
                                       .cstring("DESCRIPCION", 61)
                                       .longInt("PRIORIDAD")
                                       .cstring("POL_FCT", 6)
                                       .cstring("POLCONTABLE", 17)
                                       .reserved("RESERVADO08", 27)
                                       .cstring("IMPUTACION", 21)
                                       .cstring("IMPUTACIONCXC", 21)
                                       .cstring("DISTRIBUYE", 2)
                                       .key("CPTVLLAVE", {"CONVENIO", "CONCEPTO"})
                                       // an order, not unique
                                       .key("CPTVLLAVE1", {"CONVENIO", "CONCEPTO"}, false)
                                       .build(190);
  return layout;
}

thread_local CPTVRecord CPTV;

}  // namespace qt1cv
