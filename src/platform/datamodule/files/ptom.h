// PTOM: budget lines generated from the quote items, one per item, concept and period.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& ptomLayout();

// Typed access to one PTOM line. Members are initialised after the Record base, so the layout is
// already in place when they bind to it by name; a column renamed in ptomLayout() must be renamed
// here too.
struct PTOMRecord : Record {
  PTOMRecord() : Record(ptomLayout()) {}
  Field PRESUPUESTO{*this, "PRESUPUESTO"};
  Field CNSPTOM{*this, "CNSPTOM"};
  Field TIPO{*this, "TIPO"};
  Field ANO{*this, "ANO"};
  Field MES{*this, "MES"};
  Field PRD{*this, "PRD"};
  Field CODIGO{*this, "CODIGO"};
  Field CONCEPTO{*this, "CONCEPTO"};
  Field CANTIDAD{*this, "CANTIDAD"};
  Field HORAS{*this, "HORAS"};
  Field VALOR{*this, "VALOR"};
  Field FECHA{*this, "FECHA"};
  Field AREA{*this, "AREA"};
  Field DPTO{*this, "DPTO"};
  Field CCOSTO{*this, "CCOSTO"};
  Field OFICIO{*this, "OFICIO"};
  Field GRUPO{*this, "GRUPO"};
  Field SUBGRUPO{*this, "SUBGRUPO"};
  Field UBICACION{*this, "UBICACION"};
  Field NIVEL{*this, "NIVEL"};
  Field SECCION{*this, "SECCION"};
  Field SUC_CIA{*this, "SUC_CIA"};
  Field PORCENTAJE{*this, "PORCENTAJE"};
  Field DIVISION{*this, "DIVISION"};
  Field SUBDIVISION{*this, "SUBDIVISION"};
  Field PROYECTO{*this, "PROYECTO"};
  Field CLASE_EMP{*this, "CLASE_EMP"};
  Field REL_LABORAL{*this, "REL_LABORAL"};
  Field REL_SINDICAL{*this, "REL_SINDICAL"};
  Field TP_CONTR{*this, "TP_CONTR"};
  Field TP_ITEM{*this, "TP_ITEM"};
  Field TP_NOVEDAD{*this, "TP_NOVEDAD"};
  Field CONVENIO{*this, "CONVENIO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field CNSEMPZ{*this, "CNSEMPZ"};
  // The unique key: CNSPTOM alone identifies a line.
  Key PTOMLLAVE{*this, "PTOMLLAVE"};
  // Not unique, since many lines share a budget and period. ANO, MES and PRD are text columns, so
  // they follow the calendar only when values have equal width: as text, "10" comes before "9".
  Key PTOMLLAVE1{*this, "PTOMLLAVE1"};
};

// The calling thread's record buffer of PTOM.
extern thread_local PTOMRecord PTOM;

}  // namespace qt1cv
