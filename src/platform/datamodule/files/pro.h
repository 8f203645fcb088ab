// PRO: third parties (clients of the agreements).
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& proLayout();

struct PRORecord : Record {
  PRORecord() : Record(proLayout()) {}
  Field IDTERCERO{*this, "IDTERCERO"};
  Field NOMBRE{*this, "NOMBRE"};
  Key PROLLAVE{*this, "PROLLAVE"};
};

// The calling thread's record buffer of PRO.
extern thread_local PRORecord PRO;

}  // namespace qt1cv
