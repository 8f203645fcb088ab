// CUGH: a file of the data module that the period closing opens for the closing policies, which
// run on the closing's thread and may use it; this module reads and writes none of its records.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& cughLayout();

struct CUGHRecord : Record {
  CUGHRecord() : Record(cughLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key CUGHLLAVE{*this, "CUGHLLAVE"};
};

// The calling thread's record buffer of CUGH.
extern thread_local CUGHRecord CUGH;

}  // namespace qt1cv
