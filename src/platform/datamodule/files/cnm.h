// CNM: payroll classes.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& cnmLayout();

struct CNMRecord : Record {
  CNMRecord() : Record(cnmLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key CNMLLAVE{*this, "CNMLLAVE"};
};

// The calling thread's record buffer of CNM.
extern thread_local CNMRecord CNM;

}  // namespace qt1cv
