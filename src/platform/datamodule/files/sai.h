// SAI: stock balances of an article per year and month.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& saiLayout();

struct SAIRecord : Record {
  SAIRecord() : Record(saiLayout()) {}
  Field CNSSAI{*this, "CNSSAI"};
  Field COMPANIA{*this, "COMPANIA"};
  Field BODEGA{*this, "BODEGA"};
  Field ANO{*this, "ANO"};
  Field MES{*this, "MES"};
  Field ARTICULO{*this, "ARTICULO"};
  Field Q_INICIAL{*this, "Q_INICIAL"};
  Field EXIST{*this, "EXIST"};
  Field COSTO_I{*this, "COSTO_I"};
  Field COSTO{*this, "COSTO"};
  Key SAILLAVE1{*this, "SAILLAVE1"};
};

// The calling thread's record buffer of SAI.
extern thread_local SAIRecord SAI;

}  // namespace qt1cv
