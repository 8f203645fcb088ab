// ARE: areas.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& areLayout();

struct ARERecord : Record {
  ARERecord() : Record(areLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key ARELLAVE{*this, "ARELLAVE"};
};

// The calling thread's record buffer of ARE.
extern thread_local ARERecord ARE;

}  // namespace qt1cv
