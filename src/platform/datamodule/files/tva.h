// TVA: vacation classes.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& tvaLayout();

struct TVARecord : Record {
  TVARecord() : Record(tvaLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key TVALLAVE{*this, "TVALLAVE"};
};

// The calling thread's record buffer of TVA.
extern thread_local TVARecord TVA;

}  // namespace qt1cv
