// FCT: a file of the data module that the period closing opens for the closing policies, which
// run on the closing's thread and may use it; this module reads and writes none of its records.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& fctLayout();

struct FCTRecord : Record {
  FCTRecord() : Record(fctLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key FCTLLAVE{*this, "FCTLLAVE"};
};

// The calling thread's record buffer of FCT.
extern thread_local FCTRecord FCT;

}  // namespace qt1cv
