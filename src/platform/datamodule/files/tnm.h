// TNM: payroll types with their salary factors.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& tnmLayout();

struct TNMRecord : Record {
  TNMRecord() : Record(tnmLayout()) {}
  Field TIPO{*this, "TIPO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field FACTOR1{*this, "FACTOR1"};
  Field FACTOR2{*this, "FACTOR2"};
  Field FACTOR3{*this, "FACTOR3"};
  Key TNMLLAVE{*this, "TNMLLAVE"};
};

// The calling thread's record buffer of TNM.
extern thread_local TNMRecord TNM;

}  // namespace qt1cv
