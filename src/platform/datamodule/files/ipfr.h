// IPFR: a file of the data module that the period closing opens for the closing policies, which
// run on the closing's thread and may use it; this module reads and writes none of its records.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& ipfrLayout();

struct IPFRRecord : Record {
  IPFRRecord() : Record(ipfrLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key IPFRLLAVE{*this, "IPFRLLAVE"};
};

// The calling thread's record buffer of IPFR.
extern thread_local IPFRRecord IPFR;

}  // namespace qt1cv
