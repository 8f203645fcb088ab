// MTD: generic code tables: codes by table index.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& mtdLayout();

struct MTDRecord : Record {
  MTDRecord() : Record(mtdLayout()) {}
  Field INDICE{*this, "INDICE"};
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key MTDLLAVE{*this, "MTDLLAVE"};
};

// The calling thread's record buffer of MTD.
extern thread_local MTDRecord MTD;

}  // namespace qt1cv
