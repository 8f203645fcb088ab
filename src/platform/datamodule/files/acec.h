// ACEC: a file of the data module that the period closing opens for the closing policies, which
// run on the closing's thread and may use it; this module reads and writes none of its records.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& acecLayout();

struct ACECRecord : Record {
  ACECRecord() : Record(acecLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key ACECLLAVE{*this, "ACECLLAVE"};
};

// The calling thread's record buffer of ACEC.
extern thread_local ACECRecord ACEC;

}  // namespace qt1cv
