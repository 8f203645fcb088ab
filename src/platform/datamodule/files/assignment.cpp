/*
 * Keeps two shared runs of fields in step between layouts and records. The add functions append a
 * run to a layout being built, and the constructors bind members to the same fields of a record by
 * name. The assignment run contains the employee run on both sides, through a call in the layout
 * and through inheritance in the members. A field added to a run needs an entry on both sides
 * under the same name.
 */
#include "platform/datamodule/files/assignment.h"

namespace qt1cv {

LayoutBuilder& addEmployeeDataFields(LayoutBuilder& builder) {
  return builder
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
      .cstring("CLASE_EMP", 21);
}

LayoutBuilder& addAssignmentFields(LayoutBuilder& builder) {
  // The assignment's own fields form the argument, so they are appended before the employee run.
  // They take 68 bytes (two codes of 21, four dates of 4, a state of 2 and a salary of 8), so
  // DATO_EMP starts 68 bytes into the run.
  addEmployeeDataFields(builder
      .cstring("EMPLEADO", 21)
      .cstring("CONVENIO", 21)
      .date("F_INI")
      .date("F_FIN")
      .cstring("ESTADO", 2)
      .date("F_RETIRO")
      .date("F_ANTIGUEDAD")
      .real("SALARIO"));
  return builder;
}

// The record must already have a layout that contains this run, so a type that inherits from both
// Record and this struct has to list Record first among its bases.
EmployeeDataFields::EmployeeDataFields(Record& record)
    : DATO_EMP(record, "DATO_EMP"),
      TIPO_NOM(record, "TIPO_NOM"),
      CLASE_NOM(record, "CLASE_NOM"),
      AREA(record, "AREA"),
      OFICIO(record, "OFICIO"),
      TURNO(record, "TURNO"),
      HORARIO(record, "HORARIO"),
      REL_LABORAL(record, "REL_LABORAL"),
      REL_SINDICAL(record, "REL_SINDICAL"),
      GRUPO(record, "GRUPO"),
      SUBGRUPO(record, "SUBGRUPO"),
      DPTO(record, "DPTO"),
      CCOSTO(record, "CCOSTO"),
      TP_CONTR(record, "TP_CONTR"),
      F_VCMT_CONTR(record, "F_VCMT_CONTR"),
      FACT_PREST(record, "FACT_PREST"),
      JORNADA(record, "JORNADA"),
      N_HRS_P(record, "N_HRS_P"),
      UBICACION(record, "UBICACION"),
      NIVEL(record, "NIVEL"),
      SECCION(record, "SECCION"),
      SUC_CIA(record, "SUC_CIA"),
      DIVISION(record, "DIVISION"),
      SUBDIVISION(record, "SUBDIVISION"),
      PROYECTO(record, "PROYECTO"),
      F_ULT_SALAR(record, "F_ULT_SALAR"),
      CLASE_EMP(record, "CLASE_EMP") {}

// Binds the employee fields first, the reverse of their order in the record, which does not matter
// because binding goes by name.
AssignmentFields::AssignmentFields(Record& record)
    : EmployeeDataFields(record),
      EMPLEADO(record, "EMPLEADO"),
      CONVENIO(record, "CONVENIO"),
      F_INI(record, "F_INI"),
      F_FIN(record, "F_FIN"),
      ESTADO(record, "ESTADO"),
      F_RETIRO(record, "F_RETIRO"),
      F_ANTIGUEDAD(record, "F_ANTIGUEDAD"),
      SALARIO(record, "SALARIO") {}

}  // namespace qt1cv
