// SCI: branches of the company.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& sciLayout();

struct SCIRecord : Record {
  SCIRecord() : Record(sciLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key SCILLAVE{*this, "SCILLAVE"};
};

// The calling thread's record buffer of SCI.
extern thread_local SCIRecord SCI;

}  // namespace qt1cv
