// CPT: concept master.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& cptLayout();

struct CPTRecord : Record {
  CPTRecord() : Record(cptLayout()) {}
  Field CONCEPTO{*this, "CONCEPTO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field PRIORIDAD{*this, "PRIORIDAD"};
  Field POL_FCT{*this, "POL_FCT"};
  Key CPTLLAVE{*this, "CPTLLAVE"};
};

// The calling thread's record buffer of CPT.
extern thread_local CPTRecord CPT;

}  // namespace qt1cv
