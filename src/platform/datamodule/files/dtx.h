// DTX: structure codes kept per company.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& dtxLayout();

struct DTXRecord : Record {
  DTXRecord() : Record(dtxLayout()) {}
  Field INDICE{*this, "INDICE"};
  Field CODIGO{*this, "CODIGO"};
  Field COMPANIA{*this, "COMPANIA"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key DTXLLAVE{*this, "DTXLLAVE"};
};

// The calling thread's record buffer of DTX.
extern thread_local DTXRecord DTX;

}  // namespace qt1cv
