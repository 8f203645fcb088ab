// CVRV: typed variables of a concept of an agreement.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& cvrvLayout();

struct CVRVRecord : Record {
  CVRVRecord() : Record(cvrvLayout()) {}
  Field CONCEPTO{*this, "CONCEPTO"};
  Field CONVENIO{*this, "CONVENIO"};
  Field RELACION{*this, "RELACION"};
  Field ARGUMENTO{*this, "ARGUMENTO"};
  Field VARIABLE_{*this, "VARIABLE_"};
  Field TP_VARIABLE{*this, "TP_VARIABLE"};
  Field DATO{*this, "DATO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field REGLA{*this, "REGLA"};
  Key CVRVLLAVE{*this, "CVRVLLAVE"};
  Key CVRVLLAVE1{*this, "CVRVLLAVE1"};
  Key CVRVLLAVE2{*this, "CVRVLLAVE2"};
};

// The calling thread's record buffer of CVRV.
extern thread_local CVRVRecord CVRV;

}  // namespace qt1cv
