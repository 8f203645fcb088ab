// EMPZ: rotation records of an assignment: its fields behind a sequence number.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& empzLayout();

struct EMPZRecord : Record {
  EMPZRecord() : Record(empzLayout()) {}
  Field CNSEMPZ{*this, "CNSEMPZ"};
  Field EMPLEADO{*this, "EMPLEADO"};
  Field CONVENIO{*this, "CONVENIO"};
  Field F_INI{*this, "F_INI"};
  Field F_FIN{*this, "F_FIN"};
  Field ESTADO{*this, "ESTADO"};
  Field F_RETIRO{*this, "F_RETIRO"};
  Field F_ANTIGUEDAD{*this, "F_ANTIGUEDAD"};
  Field SALARIO{*this, "SALARIO"};
  Field DATO_EMP{*this, "DATO_EMP"};
  Field TIPO_NOM{*this, "TIPO_NOM"};
  Field CLASE_NOM{*this, "CLASE_NOM"};
  Field AREA{*this, "AREA"};
  Field OFICIO{*this, "OFICIO"};
  Field TURNO{*this, "TURNO"};
  Field HORARIO{*this, "HORARIO"};
  Field REL_LABORAL{*this, "REL_LABORAL"};
  Field REL_SINDICAL{*this, "REL_SINDICAL"};
  Field GRUPO{*this, "GRUPO"};
  Field SUBGRUPO{*this, "SUBGRUPO"};
  Field DPTO{*this, "DPTO"};
  Field CCOSTO{*this, "CCOSTO"};
  Field TP_CONTR{*this, "TP_CONTR"};
  Field F_VCMT_CONTR{*this, "F_VCMT_CONTR"};
  Field FACT_PREST{*this, "FACT_PREST"};
  Field JORNADA{*this, "JORNADA"};
  Field N_HRS_P{*this, "N_HRS_P"};
  Field UBICACION{*this, "UBICACION"};
  Field NIVEL{*this, "NIVEL"};
  Field SECCION{*this, "SECCION"};
  Field SUC_CIA{*this, "SUC_CIA"};
  Field DIVISION{*this, "DIVISION"};
  Field SUBDIVISION{*this, "SUBDIVISION"};
  Field PROYECTO{*this, "PROYECTO"};
  Field F_ULT_SALAR{*this, "F_ULT_SALAR"};
  Field CLASE_EMP{*this, "CLASE_EMP"};
  Key EMPZLLAVE{*this, "EMPZLLAVE"};
  Key EMPZLLAVE1{*this, "EMPZLLAVE1"};
};

// The calling thread's record buffer of EMPZ.
extern thread_local EMPZRecord EMPZ;

}  // namespace qt1cv
