// AGC: concept groupings (their concepts are CAD).
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& agcLayout();

struct AGCRecord : Record {
  AGCRecord() : Record(agcLayout()) {}
  Field AGRUPACION{*this, "AGRUPACION"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key AGCLLAVE{*this, "AGCLLAVE"};
};

// The calling thread's record buffer of AGC.
extern thread_local AGCRecord AGC;

}  // namespace qt1cv
