// Field runs that several records share: the employee's data that the employee master holds and
// each assignment to an agreement copies (EmployeeDataFields), and the whole assignment as EMPV
// holds it and the rotation records (EMPZ) repeat it behind their sequence number.
#pragma once
#include "runtime/data/layout.h"
#include "runtime/data/record.h"

namespace qt1cv {

// Adds the run's fields, in record order.
LayoutBuilder& addEmployeeDataFields(LayoutBuilder& builder);
LayoutBuilder& addAssignmentFields(LayoutBuilder& builder);

struct EmployeeDataFields {
  explicit EmployeeDataFields(Record& record);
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

struct AssignmentFields : EmployeeDataFields {
  explicit AssignmentFields(Record& record);
  Field EMPLEADO;
  Field CONVENIO;
  Field F_INI;
  Field F_FIN;
  Field ESTADO;
  Field F_RETIRO;
  Field F_ANTIGUEDAD;
  Field SALARIO;
};

}  // namespace qt1cv
