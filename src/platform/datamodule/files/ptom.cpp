/*
 * Describes the PTOM record and gives each thread its own buffer for it. ptomLayout() builds the
 * column and key description on its first call and returns that same object from then on. The PTOM
 * buffer passes it to its Record base when constructed, so threads share the description but not
 * the field values.
 */
#include "platform/datamodule/files/ptom.h"

namespace qt1cv {

// The record holds the fields the module writes; PERIODO is the group ANO, MES, PRD.
const FileLayout& ptomLayout() {
  // The function-local static is initialised once, even when several threads arrive together.
  // Columns are packed in the order listed: ANO starts at byte 47, MES at 52 and PRD at 55, so the
  // period is one run of 11 bytes ending at 58. Moving a column between them would split that
  // group. With 8 bytes per real and 4 per date or long, the widths add up to the 540 given to
  // build; a changed width changes that sum.
  static const FileLayout layout = LayoutBuilder("PTOM")
                                       .cstring("PRESUPUESTO", 21)
                                       .cstring("CNSPTOM", 21)
                                       .cstring("TIPO", 5)
                                       .cstring("ANO", 5)
                                       .cstring("MES", 3)
                                       .cstring("PRD", 3)
                                       .cstring("CODIGO", 21)
                                       .cstring("CONCEPTO", 5)
                                       .real("CANTIDAD")
                                       .real("HORAS")
                                       .real("VALOR")
                                       .date("FECHA")
                                       .cstring("AREA", 21)
                                       .cstring("DPTO", 21)
                                       .cstring("CCOSTO", 21)
                                       .cstring("OFICIO", 21)
                                       .cstring("GRUPO", 21)
                                       .cstring("SUBGRUPO", 21)
                                       .cstring("UBICACION", 21)
                                       .cstring("NIVEL", 21)
                                       .cstring("SECCION", 21)
                                       .cstring("SUC_CIA", 21)
                                       .real("PORCENTAJE")
                                       .cstring("DIVISION", 21)
                                       .cstring("SUBDIVISION", 21)
                                       .cstring("PROYECTO", 21)
                                       .cstring("CLASE_EMP", 21)
                                       .cstring("REL_LABORAL", 21)
                                       .cstring("REL_SINDICAL", 21)
                                       .cstring("TP_CONTR", 5)
                                       .cstring("TP_ITEM", 21)
                                       .cstring("TP_NOVEDAD", 2)
                                       .cstring("CONVENIO", 21)
                                       .cstring("DESCRIPCION", 31)
                                       .longInt("CNSEMPZ")
                                       .key("PTOMLLAVE", {"CNSPTOM"})
                                       // an order, not unique
                                       .key("PTOMLLAVE1", {"PRESUPUESTO", "ANO", "MES", "PRD"}, false)
                                       // an order: the monthly report reads a budget item by item
                                       .key("PTOMLLAVE2", {"PRESUPUESTO", "TP_ITEM", "CODIGO"}, false)
                                       .build(540);
  return layout;
}

// Values set here on one thread are not seen through PTOM on another. Construction calls
// ptomLayout(), so the layout exists before the buffer whatever the initialisation order across
// source files.
thread_local PTOMRecord PTOM;

}  // namespace qt1cv
