// TRF: a file of the data module that the period closing opens for the closing policies, which
// run on the closing's thread and may use it; this module reads and writes none of its records.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& trfLayout();

struct TRFRecord : Record {
  TRFRecord() : Record(trfLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key TRFLLAVE{*this, "TRFLLAVE"};
};

// The calling thread's record buffer of TRF.
extern thread_local TRFRecord TRF;

}  // namespace qt1cv
