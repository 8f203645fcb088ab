// CCO: cost centres.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& ccoLayout();

struct CCORecord : Record {
  CCORecord() : Record(ccoLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key CCOLLAVE{*this, "CCOLLAVE"};
};

// The calling thread's record buffer of CCO.
extern thread_local CCORecord CCO;

}  // namespace qt1cv
