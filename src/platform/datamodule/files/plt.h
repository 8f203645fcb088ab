// PLT: policies and document formats; TIPO is 'Politica' or 'Documento'.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& pltLayout();

struct PLTRecord : Record {
  PLTRecord() : Record(pltLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field TIPO{*this, "TIPO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key PLTLLAVE{*this, "PLTLLAVE"};
};

// The calling thread's record buffer of PLT.
extern thread_local PLTRecord PLT;

}  // namespace qt1cv
