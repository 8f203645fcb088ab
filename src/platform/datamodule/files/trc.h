// TRC: structure levels of a company.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& trcLayout();

struct TRCRecord : Record {
  TRCRecord() : Record(trcLayout()) {}
  Field COMPANIA{*this, "COMPANIA"};
  Field INDICE{*this, "INDICE"};
  Field DEPENDENCIA{*this, "DEPENDENCIA"};
  Key TRCLLAVE{*this, "TRCLLAVE"};
};

// The calling thread's record buffer of TRC.
extern thread_local TRCRecord TRC;

}  // namespace qt1cv
