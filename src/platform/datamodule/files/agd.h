// AGD: details of the employee groupings.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& agdLayout();

struct AGDRecord : Record {
  AGDRecord() : Record(agdLayout()) {}
  Field AGRUPACION{*this, "AGRUPACION"};
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key AGDLLAVE{*this, "AGDLLAVE"};
};

// The calling thread's record buffer of AGD.
extern thread_local AGDRecord AGD;

}  // namespace qt1cv
