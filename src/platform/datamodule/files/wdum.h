// WDUM: a file of the data module that the period closing opens for the closing policies, which
// run on the closing's thread and may use it; this module reads and writes none of its records.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& wdumLayout();

struct WDUMRecord : Record {
  WDUMRecord() : Record(wdumLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key WDUMLLAVE{*this, "WDUMLLAVE"};
};

// The calling thread's record buffer of WDUM.
extern thread_local WDUMRecord WDUM;

}  // namespace qt1cv
