// EPR: a file of the data module that the period closing opens for the closing policies, which
// run on the closing's thread and may use it; this module reads and writes none of its records.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& eprLayout();

struct EPRRecord : Record {
  EPRRecord() : Record(eprLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key EPRLLAVE{*this, "EPRLLAVE"};
};

// The calling thread's record buffer of EPR.
extern thread_local EPRRecord EPR;

}  // namespace qt1cv
