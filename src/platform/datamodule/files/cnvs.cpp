/*
 * Defines the column layout of CNVS and the per-thread buffer built on it, with SERVICIO in the
 * place that ARTICULO has in CNVA.
 */
#include "platform/datamodule/files/cnvs.h"

namespace qt1cv {

const FileLayout& cnvsLayout() {
  // The length is 4 + 21 + 17 + 151 + 31 + 8 + 8 + 31 + 8 = 279. CNVSLLAVE keeps one row per
  // CONVENIO and SERVICIO.
  static const FileLayout layout = LayoutBuilder("CNVS")
                                       .longInt("CNSCNVS")
                                       .autoNumber()
                                       .cstring("CONVENIO", 21)
                                       .cstring("SERVICIO", 17)
                                       .cstring("DESCRIPCION", 151)
                                       .cstring("IVA", 31)
                                       .real("CUPO")
                                       .real("PERODICIDAD")
                                       .cstring("CPTCONVENIO", 31)
                                       .real("TARIFA")
                                       .key("CNVSLLAVE", {"CONVENIO", "SERVICIO"})
                                       .build(279);
  return layout;
}

thread_local CNVSRecord CNVS;

}  // namespace qt1cv
