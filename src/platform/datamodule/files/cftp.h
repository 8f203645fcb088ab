// CFTP: a file of the data module that the period closing opens for the closing policies, which
// run on the closing's thread and may use it; this module reads and writes none of its records.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& cftpLayout();

struct CFTPRecord : Record {
  CFTPRecord() : Record(cftpLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key CFTPLLAVE{*this, "CFTPLLAVE"};
};

// The calling thread's record buffer of CFTP.
extern thread_local CFTPRecord CFTP;

}  // namespace qt1cv
