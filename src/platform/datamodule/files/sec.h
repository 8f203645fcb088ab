// SEC: sections.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& secLayout();

struct SECRecord : Record {
  SECRecord() : Record(secLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key SECLLAVE{*this, "SECLLAVE"};
};

// The calling thread's record buffer of SEC.
extern thread_local SECRecord SEC;

}  // namespace qt1cv
