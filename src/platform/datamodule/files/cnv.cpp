/*
 * Defines the CNV record at fixed offsets and the buffer each thread holds for it. The layout is
 * built once, on the first call of cnvLayout(), and shared by the buffers of all threads, so it
 * must not depend on anything that differs between them.
 */
#include "platform/datamodule/files/cnv.h"

namespace qt1cv {

const FileLayout& cnvLayout() {
  // Each at() offset equals the sum of the widths before it, with 4 bytes for a date or long
  // integer and 8 for a real. From 243, for example, IDTERCERO, two dates and PLTFCT give 21 + 4 +
  // 4 + 10 = 39, which leads to 282. A width changed in one stretch therefore shifts the offsets
  // after it and the total of 32302, unless a reserved stretch takes up the difference.
  static const FileLayout layout = LayoutBuilder("CNV")
                                       .cstring("CONVENIO", 21)
                                       .cstring("DESCRIPCION", 101)
                                       .cstring("POLITICA", 9)
                                       .cstring("FORMATO", 9)
                                       .at(140)
                                       .reserved("RESERVADO05", 103)
                                       .at(243)
                                       .cstring("IDTERCERO", 21)
                                       .date("FECHA_INI")
                                       .date("FECHA_FIN")
                                       .cstring("PLTFCT", 10)
                                       .at(282)
                                       .cstring("OBSERVACIONES", 31000)
                                       .at(31282)
                                       .cstring("INDICETRC", 21)
                                       .cstring("INTERVENTOR", 61)
                                       .cstring("RESPONSABLE", 61)
                                       .cstring("DIRECCIONENVIO", 101)
                                       .at(31526)
                                       .real("VALORPRESUPESTO")
                                       .reserved("RESERVADO22", 552)
                                       .at(32086)
                                       .real("CUPO")
                                       .reserved("RESERVADO27", 29)
                                       .at(32123)
                                       .cstring("NROCONTRATO", 41)
                                       .cstring("ESTADO", 2)
                                       .cstring("IND_PAQUETE", 2)
                                       .reserved("RESERVADO32", 8)
                                       .at(32176)
                                       .cstring("FCTTRANSACCION", 17)
                                       .cstring("FCTTIPO", 21)
                                       .cstring("FCTSUBTIPO", 21)
                                       .cstring("FCTMONEDA", 4)
                                       .longInt("FCTPLAZO")
                                       .longInt("FCTAMORTIZACION")
                                       .cstring("FCTCOBRADOR", 21)
                                       .at(32268)
                                       .reserved("RESERVADO40", 34)
                                       .key("CNVLLAVE", {"CONVENIO"})
                                       .key("CNVLLAVE1", {"DESCRIPCION"}, false)
                                       .build(32302);
  return layout;
}

// OBSERVACIONES alone takes 31000 of the 32302 bytes, so this record costs about 32 KB for each
// thread that uses it.
thread_local CNVRecord CNV;

}  // namespace qt1cv
