// CNVR: relations of an agreement to structure levels of the company.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& cnvrLayout();

struct CNVRRecord : Record {
  CNVRRecord() : Record(cnvrLayout()) {}
  Field CONVENIO{*this, "CONVENIO"};
  Field INDICETRC{*this, "INDICETRC"};
  Key CNVRLLAVE{*this, "CNVRLLAVE"};
  Key CNVRLLAVE1{*this, "CNVRLLAVE1"};
};

// The calling thread's record buffer of CNVR.
extern thread_local CNVRRecord CNVR;

}  // namespace qt1cv
