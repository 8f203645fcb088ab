// DTR: data-type descriptors of the structure levels.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& dtrLayout();

struct DTRRecord : Record {
  DTRRecord() : Record(dtrLayout()) {}
  Field INDICE{*this, "INDICE"};
  Field NOMBRE{*this, "NOMBRE"};
  Field PORCOMPANIA{*this, "PORCOMPANIA"};
  Field ETIQUETA{*this, "ETIQUETA"};
  Key DTRLLAVE{*this, "DTRLLAVE"};
};

// The calling thread's record buffer of DTR.
extern thread_local DTRRecord DTR;

}  // namespace qt1cv
