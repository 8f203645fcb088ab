// The fields of an employee's assignment to an agreement, as EMPV holds them and the rotation
// records (EMPZ) repeat them behind their sequence number.
#pragma once
#include "runtime/data/layout.h"
#include "runtime/data/record.h"

namespace qt1cv {

// Adds the assignment's fields, in record order.
LayoutBuilder& addAssignmentFields(LayoutBuilder& builder);

struct AssignmentFields {
  explicit AssignmentFields(Record& record);
  Field EMPLEADO;
  Field CONVENIO;
  Field F_INI;
  Field F_FIN;
  Field ESTADO;
  Field F_RETIRO;
  Field F_ANTIGUEDAD;
  Field SALARIO;
  Field DATO_EMP;
  Field TIPO_NOM;
  Field CLASE_NOM;
  Field AREA;
  Field OFICIO;
  Field TURNO;
  Field HORARIO;
  Field REL_LABORAL;
  Field REL_SINDICAL;
  Field GRUPO;
  Field SUBGRUPO;
  Field DPTO;
  Field CCOSTO;
  Field TP_CONTR;
  Field F_VCMT_CONTR;
  Field FACT_PREST;
  Field JORNADA;
  Field N_HRS_P;
  Field UBICACION;
  Field NIVEL;
  Field SECCION;
  Field SUC_CIA;
  Field DIVISION;
  Field SUBDIVISION;
  Field PROYECTO;
  Field F_ULT_SALAR;
  Field CLASE_EMP;
};

}  // namespace qt1cv
