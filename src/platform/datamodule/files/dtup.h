// DTUP: dependencies between structure codes: a parent code implies a dependent code.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& dtupLayout();

struct DTUPRecord : Record {
  DTUPRecord() : Record(dtupLayout()) {}
  Field COMPANIA{*this, "COMPANIA"};
  Field INDICEPAPA{*this, "INDICEPAPA"};
  Field CODIGOPAPA{*this, "CODIGOPAPA"};
  Field INDICEHIJO{*this, "INDICEHIJO"};
  Field CODIGOHIJO{*this, "CODIGOHIJO"};
  Key DTUPLLAVE{*this, "DTUPLLAVE"};
};

// The calling thread's record buffer of DTUP.
extern thread_local DTUPRecord DTUP;

}  // namespace qt1cv
