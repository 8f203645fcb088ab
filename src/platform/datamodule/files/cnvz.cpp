/*
 * Defines the column layout of CNVZ, its two unique keys and the per-thread buffer built on it.
 * The buffer's constructor calls the layout function, so the layout exists before the first field
 * is attached, whichever thread comes first.
 */
#include "platform/datamodule/files/cnvz.h"

namespace qt1cv {

// The record is the table's columns in order; the unnamed columns are kept as they are.
// The components of CNVZLLAVE are this stand-in's choice.
const FileLayout& cnvzLayout() {
  // Column order fixes the offsets: the date and time columns start at 215, 219, 223 and 227,
  // RESERVADO10 fills 231 to 239, and TARIFA follows at 239. The last column, RESERVADO29, runs
  // from 1412 to 1516, the length given to build. CPTAUI, CPTIVA and CPTADMON are declared with
  // string, unlike the cstring columns around them, yet take 5 bytes each. CNVZLLAVE groups the
  // rows by CONVENIO; CNVZLLAVE0 finds a row by CNVCZ alone, which therefore cannot repeat across
  // agreements.
  static const FileLayout layout = LayoutBuilder("CNVZ")
                                       .longInt("CNVCZ")
                                       .autoNumber()
                                       .cstring("CONVENIO", 21)
                                       .cstring("TIPOCTZ", 2)
                                       .cstring("DESCRIPCION", 151)
                                       .real("NROTIPO")
                                       .cstring("CODIGOTIPO", 21)
                                       .real("VALORTIPO")
                                       .date("FECHA_INI_DATE")
                                       .time("FECHA_INI_TIME")
                                       .date("FECHA_FIN_DATE")
                                       .time("FECHA_FIN_TIME")
                                       .reserved("RESERVADO10", 8)
                                       .real("TARIFA")
                                       .cstring("AGRUPACIONTIPO", 21)
                                       .reserved("RESERVADO13", 18)
                                       .cstring("IND_AIU", 2)
                                       .real("PORCT_AIU")
                                       .cstring("IND_IVA", 2)
                                       .real("PORCT_IVA")
                                       .cstring("IND_ADMON", 2)
                                       .real("PORCT_ADMON")
                                       .cstring("CPTCONVENIO", 31)
                                       .reserved("RESERVADO23", 29)
                                       .string("CPTAUI", 5)
                                       .string("CPTIVA", 5)
                                       .string("CPTADMON", 5)
                                       .cstring("OBSERVACIONES", 1021)
                                       .reserved("RESERVADO29", 104)
                                       .key("CNVZLLAVE", {"CONVENIO", "CNVCZ"})
                                       .key("CNVZLLAVE0", {"CNVCZ"})
                                       .build(1516);
  return layout;
}

thread_local CNVZRecord CNVZ;

}  // namespace qt1cv
