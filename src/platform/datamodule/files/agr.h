// AGR: employee groupings.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& agrLayout();

struct AGRRecord : Record {
  AGRRecord() : Record(agrLayout()) {}
  Field AGRUPACION{*this, "AGRUPACION"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key AGRLLAVE{*this, "AGRLLAVE"};
};

// The calling thread's record buffer of AGR.
extern thread_local AGRRecord AGR;

}  // namespace qt1cv
