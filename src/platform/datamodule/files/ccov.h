// CCOV: administrative-structure codes of an agreement, by relation.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& ccovLayout();

struct CCOVRecord : Record {
  CCOVRecord() : Record(ccovLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field CONVENIO{*this, "CONVENIO"};
  Field CODIGO_EQV{*this, "CODIGO_EQV"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field POL_CONTABLE{*this, "POL_CONTABLE"};
  Field INDICETRC{*this, "INDICETRC"};
  Key CCOVLLAVE1{*this, "CCOVLLAVE1"};
  Key CCOVLLAVE{*this, "CCOVLLAVE"};
  Key CCOVLLAVE2{*this, "CCOVLLAVE2"};
};

// The calling thread's record buffer of CCOV.
extern thread_local CCOVRecord CCOV;

}  // namespace qt1cv
