// RLP: price lines of the articles, one per article and price list.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& rlpLayout();

struct RLPRecord : Record {
  RLPRecord() : Record(rlpLayout()) {}
  Field CNSRLP{*this, "CNSRLP"};
  Field CNSLIP{*this, "CNSLIP"};
  Field LISTA_PRECIOS{*this, "LISTA_PRECIOS"};
  Field IDENTIFICADOR{*this, "IDENTIFICADOR"};
  Field CODIGO_ITEM{*this, "CODIGO_ITEM"};
  Field PRECIO{*this, "PRECIO"};
  Field MONEDA_PATRON{*this, "MONEDA_PATRON"};
  Key RLPLLAVE1{*this, "RLPLLAVE1"};
  Key RLPLLAVE2{*this, "RLPLLAVE2"};
};

// The calling thread's record buffer of RLP.
extern thread_local RLPRecord RLP;

}  // namespace qt1cv
