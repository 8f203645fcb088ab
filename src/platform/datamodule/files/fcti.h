// FCTI: a file of the data module that the period closing opens for the closing policies, which
// run on the closing's thread and may use it; this module reads and writes none of its records.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& fctiLayout();

struct FCTIRecord : Record {
  FCTIRecord() : Record(fctiLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key FCTILLAVE{*this, "FCTILLAVE"};
};

// The calling thread's record buffer of FCTI.
extern thread_local FCTIRecord FCTI;

}  // namespace qt1cv
