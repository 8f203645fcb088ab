#include "platform/datamodule/files/empz.h"

namespace qt1cv {

// The key components after employee and agreement are this stand-in's choice.
const FileLayout& empzLayout() {
  static const FileLayout layout = LayoutBuilder("EMPZ")
                                       .longInt("CNSEMPZ")
                                       .autoNumber()
                                       .at(4)
                                       .cstring("EMPLEADO", 21)
                                       .cstring("CONVENIO", 21)
                                       .date("F_INI")
                                       .date("F_FIN")
                                       .cstring("ESTADO", 2)
                                       .date("F_RETIRO")
                                       .date("F_ANTIGUEDAD")
                                       .real("SALARIO")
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
                                       .at(480)
                                       .reserved("RESERVADO37", 64)
                                       // an order, not unique
                                       .key("EMPZLLAVE", {"EMPLEADO", "CONVENIO", "CNSEMPZ"}, false)
                                       .key("EMPZLLAVE1", {"CONVENIO", "EMPLEADO", "CNSEMPZ"}, false)
                                       .build(544);
  return layout;
}

thread_local EMPZRecord EMPZ;

}  // namespace qt1cv
