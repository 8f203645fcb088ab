// HSL: salary history of the employees.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& hslLayout();

struct HSLRecord : Record {
  HSLRecord() : Record(hslLayout()) {}
  Field EMPLEADO{*this, "EMPLEADO"};
  Field FECHA{*this, "FECHA"};
  Field SALARIO{*this, "SALARIO"};
  Key HSLLLAVE{*this, "HSLLLAVE"};
};

// The calling thread's record buffer of HSL.
extern thread_local HSLRecord HSL;

}  // namespace qt1cv
