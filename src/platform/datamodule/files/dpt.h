// DPT: departments.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& dptLayout();

struct DPTRecord : Record {
  DPTRecord() : Record(dptLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key DPTLLAVE{*this, "DPTLLAVE"};
};

// The calling thread's record buffer of DPT.
extern thread_local DPTRecord DPT;

}  // namespace qt1cv
