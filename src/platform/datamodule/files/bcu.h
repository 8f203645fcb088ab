// BCU: bank branches.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& bcuLayout();

struct BCURecord : Record {
  BCURecord() : Record(bcuLayout()) {}
  Field BANCO{*this, "BANCO"};
  Field SUCURSAL{*this, "SUCURSAL"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key BCULLAVE{*this, "BCULLAVE"};
};

// The calling thread's record buffer of BCU.
extern thread_local BCURecord BCU;

}  // namespace qt1cv
