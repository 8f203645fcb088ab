// IPF: a file of the data module that the period closing opens for the closing policies, which
// run on the closing's thread and may use it; this module reads and writes none of its records.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& ipfLayout();

struct IPFRecord : Record {
  IPFRecord() : Record(ipfLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key IPFLLAVE{*this, "IPFLLAVE"};
};

// The calling thread's record buffer of IPF.
extern thread_local IPFRecord IPF;

}  // namespace qt1cv
