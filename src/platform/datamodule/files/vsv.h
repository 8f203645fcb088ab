// VSV: configuration variables; TIPO is "Numerica" or "Alfanumerica".
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& vsvLayout();

struct VSVRecord : Record {
  VSVRecord() : Record(vsvLayout()) {}
  Field IDVARIABLE{*this, "IDVARIABLE"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field TIPO{*this, "TIPO"};
  Field DEFECTO{*this, "DEFECTO"};
  Field VALOR{*this, "VALOR"};
  Key VSVLLAVE{*this, "VSVLLAVE"};
};

// The calling thread's record buffer of VSV.
extern thread_local VSVRecord VSV;

}  // namespace qt1cv
