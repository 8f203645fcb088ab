// CAD: concepts of a concept grouping, with their percentage and class.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& cadLayout();

struct CADRecord : Record {
  CADRecord() : Record(cadLayout()) {}
  Field AGRUPACION{*this, "AGRUPACION"};
  Field CONCEPTO{*this, "CONCEPTO"};
  Field PORCENTAJE{*this, "PORCENTAJE"};
  Field CLASE{*this, "CLASE"};
  Key CADLLAVE{*this, "CADLLAVE"};
};

// The calling thread's record buffer of CAD.
extern thread_local CADRecord CAD;

}  // namespace qt1cv
