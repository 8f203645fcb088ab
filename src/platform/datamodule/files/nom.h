// NOM: payrolls: payroll type and class.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& nomLayout();

struct NOMRecord : Record {
  NOMRecord() : Record(nomLayout()) {}
  Field TIPO{*this, "TIPO"};
  Field CLASE{*this, "CLASE"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key NOMLLAVE{*this, "NOMLLAVE"};
};

// The calling thread's record buffer of NOM.
extern thread_local NOMRecord NOM;

}  // namespace qt1cv
