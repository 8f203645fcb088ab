// EMP: employee master.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& empLayout();

struct EMPRecord : Record {
  EMPRecord() : Record(empLayout()) {}
  Field EMPLEADO{*this, "EMPLEADO"};
  Field NOMBRE1{*this, "NOMBRE1"};
  Field NOMBRE2{*this, "NOMBRE2"};
  Field ESTADO{*this, "ESTADO"};
  Field F_INGRESO{*this, "F_INGRESO"};
  Field F_ANTIGUEDAD{*this, "F_ANTIGUEDAD"};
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
  Key EMPLLAVE{*this, "EMPLLAVE"};
};

// The calling thread's record buffer of EMP.
extern thread_local EMPRecord EMP;

}  // namespace qt1cv
