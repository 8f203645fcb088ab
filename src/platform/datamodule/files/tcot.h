// TCOT: contributor types.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& tcotLayout();

struct TCOTRecord : Record {
  TCOTRecord() : Record(tcotLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key TCOTLLAVE{*this, "TCOTLLAVE"};
};

// The calling thread's record buffer of TCOT.
extern thread_local TCOTRecord TCOT;

}  // namespace qt1cv
