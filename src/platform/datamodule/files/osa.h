// OSA: salaries per trade and union relation.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& osaLayout();

struct OSARecord : Record {
  OSARecord() : Record(osaLayout()) {}
  Field OFICIO{*this, "OFICIO"};
  Field REL_SINDICAL{*this, "REL_SINDICAL"};
  Field SALARIO{*this, "SALARIO"};
  Key OSALLAVE{*this, "OSALLAVE"};
};

// The calling thread's record buffer of OSA.
extern thread_local OSARecord OSA;

}  // namespace qt1cv
