// REL: labour relations.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& relLayout();

struct RELRecord : Record {
  RELRecord() : Record(relLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key RELLLAVE{*this, "RELLLAVE"};
};

// The calling thread's record buffer of REL.
extern thread_local RELRecord REL;

}  // namespace qt1cv
