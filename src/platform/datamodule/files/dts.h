// DTS: general structure codes.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& dtsLayout();

struct DTSRecord : Record {
  DTSRecord() : Record(dtsLayout()) {}
  Field INDICE{*this, "INDICE"};
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key DTSLLAVE{*this, "DTSLLAVE"};
};

// The calling thread's record buffer of DTS.
extern thread_local DTSRecord DTS;

}  // namespace qt1cv
