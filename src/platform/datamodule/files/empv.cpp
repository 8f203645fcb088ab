#include "platform/datamodule/files/empv.h"

namespace qt1cv {

const FileLayout& empvLayout() {
  static const FileLayout layout = LayoutBuilder("EMPV")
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
                                       .at(476)
                                       .reserved("RESERVADO36", 85)
                                       // an order, not unique
                                       .key("EMPVLLAVE1", {"CONVENIO", "EMPLEADO"}, false)
                                       // spelled with one L
                                       .key("EMPVLAVE", {"EMPLEADO", "CONVENIO"})
                                       .build(561);
  return layout;
}

thread_local EMPVRecord EMPV;

}  // namespace qt1cv
