/*
 * Defines the CCOV record, its per-thread buffer and three keys that each lead with a different
 * field, so that codes can be read by agreement, by relation or by the code alone.
 */
#include "platform/datamodule/files/ccov.h"

namespace qt1cv {

const FileLayout& ccovLayout() {
  // The named fields end exactly where at(202) continues (21 + 21 + 21 + 101 + 17 + 21 = 202), and
  // the 114 reserved bytes bring the record to 316.
  static const FileLayout layout = LayoutBuilder("CCOV")
                                       .cstring("CODIGO", 21)
                                       .cstring("CONVENIO", 21)
                                       .cstring("CODIGO_EQV", 21)
                                       .cstring("DESCRIPCION", 101)
                                       .cstring("POL_CONTABLE", 17)
                                       .cstring("INDICETRC", 21)
                                       .at(202)
                                       .reserved("RESERVADO07", 114)
                                       .key("CCOVLLAVE1", {"CONVENIO", "INDICETRC", "CODIGO"}, true, true)
                                       // an order, not unique
                                       .key("CCOVLLAVE", {"INDICETRC", "CONVENIO", "CODIGO"}, false)
                                       // by code, for the agreements tied to one code (an employee's cost centre)
                                       .key("CCOVLLAVE2", {"CODIGO"}, false)
                                       .build(316);
  return layout;
}

thread_local CCOVRecord CCOV;

}  // namespace qt1cv
