// VSY: the one-row general parameters, no key.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& vsyLayout();

struct VSYRecord : Record {
  VSYRecord() : Record(vsyLayout()) {}
  Field CPTO_BASICO{*this, "CPTO_BASICO"};
  Field REL_LABORAL{*this, "REL_LABORAL"};
  Field FACT_PREST{*this, "FACT_PREST"};
};

// The calling thread's record buffer of VSY.
extern thread_local VSYRecord VSY;

}  // namespace qt1cv
