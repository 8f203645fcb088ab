/*
 * Defines the column layout of CNVO and the per-thread buffer that reads its columns and key from
 * it.
 */
#include "platform/datamodule/files/cnvo.h"

namespace qt1cv {

const FileLayout& cnvoLayout() {
  // The length is 4 + 21 + 21 + 151 + 2 + 2 + 31 + 8 + 8 = 248. CNVOLLAVE is unique, so an
  // agreement has one row per OFICIO.
  static const FileLayout layout = LayoutBuilder("CNVO")
                                       .longInt("CNSCNVO")
                                       .autoNumber()
                                       .cstring("CONVENIO", 21)
                                       .cstring("OFICIO", 21)
                                       .cstring("DESCRIPCION", 151)
                                       .shortInt("NRO_PLAZAS")
                                       .shortInt("OCUPADAS")
                                       .cstring("CPTCONVENIO", 31)
                                       .cstring("CODIGO_CT", 8)
                                       .real("TARIFA")
                                       .key("CNVOLLAVE", {"CONVENIO", "OFICIO"})
                                       .build(248);
  return layout;
}

thread_local CNVORecord CNVO;

}  // namespace qt1cv
