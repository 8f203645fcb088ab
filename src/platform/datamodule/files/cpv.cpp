/*
 * Defines the column layout of CPV, its unique key and looser ordering, and the per-thread buffer
 * built on it. The layout is built once, on the first call, and the buffers of later threads reuse
 * it.
 */
#include "platform/datamodule/files/cpv.h"

namespace qt1cv {

const FileLayout& cpvLayout() {
  // The at calls restate where the previous column ends: 21, then 21 + 5 = 26, then 26 + 3 = 29. A
  // wider CONVENIO would need these and the build length changed as well. The CON_PER columns
  // start at 229 in steps of 3 and the VAR_PER columns at 259 in steps of 8, so CON_PER_04 is at
  // 238 and VAR_PER_04 at 283. CPVLLAVE includes PERIODO, so one agreement can have several
  // periods in a month. CPVLLAVE1 leaves out CONVENIO and brings together the same period of
  // different agreements.
  static const FileLayout layout = LayoutBuilder("CPV")
                                       .cstring("CONVENIO", 21)
                                       .at(21)
                                       .cstring("ANO", 5)
                                       .at(26)
                                       .cstring("MES", 3)
                                       .at(29)
                                       .cstring("PERIODO", 3)
                                       .cstring("DESCRIPCION", 31)
                                       .cstring("MENSAJE", 151)
                                       .date("F_INI")
                                       .date("F_FIN")
                                       .cstring("MES_CONTABLE", 3)
                                       .date("F_CIERRE")
                                       .cstring("CON_PER_01", 3)
                                       .cstring("CON_PER_02", 3)
                                       .cstring("CON_PER_03", 3)
                                       .cstring("CON_PER_04", 3)
                                       .cstring("CON_PER_05", 3)
                                       .cstring("CON_PER_06", 3)
                                       .cstring("CON_PER_07", 3)
                                       .cstring("CON_PER_08", 3)
                                       .cstring("CON_PER_09", 3)
                                       .cstring("CON_PER_10", 3)
                                       .real("VAR_PER_01")
                                       .real("VAR_PER_02")
                                       .real("VAR_PER_03")
                                       .real("VAR_PER_04")
                                       .real("VAR_PER_05")
                                       .real("VAR_PER_06")
                                       .real("VAR_PER_07")
                                       .real("VAR_PER_08")
                                       .real("VAR_PER_09")
                                       .real("VAR_PER_10")
                                       .cstring("ESTADO", 2)
                                       .cstring("ESTADO_NOM", 2)
                                       .key("CPVLLAVE", {"CONVENIO", "ANO", "MES", "PERIODO"})
                                       // an order, not unique
                                       .key("CPVLLAVE1", {"ANO", "MES", "PERIODO"}, false)
                                       .build(343);
  return layout;
}

// Values set here on one thread are not seen by another, so work handed to a second thread has to
// load its own record.
thread_local CPVRecord CPV;

}  // namespace qt1cv
