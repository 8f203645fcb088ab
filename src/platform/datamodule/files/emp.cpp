#include "platform/datamodule/files/emp.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
// F_INGRESO is the second date that the employee priming requires.
const FileLayout& empLayout() {
  static const FileLayout layout = LayoutBuilder("EMP")
                                       .cstring("EMPLEADO", 21)
                                       .cstring("NOMBRE1", 81)
                                       .cstring("NOMBRE2", 81)
                                       .cstring("ESTADO", 2)
                                       .date("F_INGRESO")
                                       .date("F_ANTIGUEDAD")
                                       .cstring("DATO_EMP", 21)
                                       .cstring("TIPO_NOM", 5)
                                       .cstring("CLASE_NOM", 5)
                                       .cstring("AREA", 21)
                                       .cstring("OFICIO", 21)
                                       .cstring("TURNO", 5)
                                       .cstring("HORARIO", 5)
                                       .cstring("REL_LABORAL", 21)
                                       .cstring("REL_SINDICAL", 21)
                                       .cstring("GRUPO", 21)
                                       .cstring("SUBGRUPO", 21)
                                       .cstring("DPTO", 21)
                                       .cstring("CCOSTO", 21)
                                       .cstring("TP_CONTR", 5)
                                       .date("F_VCMT_CONTR")
                                       .real("FACT_PREST")
                                       .cstring("JORNADA", 2)
                                       .real("N_HRS_P")
                                       .cstring("UBICACION", 21)
                                       .cstring("NIVEL", 21)
                                       .cstring("SECCION", 21)
                                       .cstring("SUC_CIA", 21)
                                       .cstring("DIVISION", 21)
                                       .cstring("SUBDIVISION", 21)
                                       .cstring("PROYECTO", 21)
                                       .date("F_ULT_SALAR")
                                       .cstring("CLASE_EMP", 21)
                                       .key("EMPLLAVE", {"EMPLEADO"})
                                       .build(601);
  return layout;
}

thread_local EMPRecord EMP;

}  // namespace qt1cv
