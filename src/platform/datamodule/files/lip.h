// LIP: price lists.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& lipLayout();

struct LIPRecord : Record {
  LIPRecord() : Record(lipLayout()) {}
  Field CNSLIP{*this, "CNSLIP"};
  Field LISTA_PRECIOS{*this, "LISTA_PRECIOS"};
  Field TIPO_DEPENDENCIA{*this, "TIPO_DEPENDENCIA"};
  Key LIPLLAVE0{*this, "LIPLLAVE0"};
};

// The calling thread's record buffer of LIP.
extern thread_local LIPRecord LIP;

}  // namespace qt1cv
