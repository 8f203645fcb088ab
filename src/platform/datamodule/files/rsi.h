// RSI: union relations.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& rsiLayout();

struct RSIRecord : Record {
  RSIRecord() : Record(rsiLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key RSILLAVE{*this, "RSILLAVE"};
};

// The calling thread's record buffer of RSI.
extern thread_local RSIRecord RSI;

}  // namespace qt1cv
