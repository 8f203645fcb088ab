// CTB: contract types; IND_VENCE 'N' means contracts of the type do not expire.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& ctbLayout();

struct CTBRecord : Record {
  CTBRecord() : Record(ctbLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field IND_VENCE{*this, "IND_VENCE"};
  Key CTBLLAVE{*this, "CTBLLAVE"};
};

// The calling thread's record buffer of CTB.
extern thread_local CTBRecord CTB;

}  // namespace qt1cv
