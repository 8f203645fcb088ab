// TUR: shifts.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& turLayout();

struct TURRecord : Record {
  TURRecord() : Record(turLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key TURLLAVE{*this, "TURLLAVE"};
};

// The calling thread's record buffer of TUR.
extern thread_local TURRecord TUR;

}  // namespace qt1cv
