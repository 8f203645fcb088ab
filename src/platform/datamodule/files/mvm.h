// MVM: a file of the data module that the period closing opens for the closing policies, which
// run on the closing's thread and may use it; this module reads and writes none of its records.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& mvmLayout();

struct MVMRecord : Record {
  MVMRecord() : Record(mvmLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key MVMLLAVE{*this, "MVMLLAVE"};
};

// The calling thread's record buffer of MVM.
extern thread_local MVMRecord MVM;

}  // namespace qt1cv
