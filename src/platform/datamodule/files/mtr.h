// MTR: retirement reasons.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& mtrLayout();

struct MTRRecord : Record {
  MTRRecord() : Record(mtrLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key MTRLLAVE{*this, "MTRLLAVE"};
};

// The calling thread's record buffer of MTR.
extern thread_local MTRRecord MTR;

}  // namespace qt1cv
