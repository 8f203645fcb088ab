// CPTV: concepts of an agreement.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& cptvLayout();

struct CPTVRecord : Record {
  CPTVRecord() : Record(cptvLayout()) {}
  Field CONCEPTO{*this, "CONCEPTO"};
  Field CONVENIO{*this, "CONVENIO"};
  Field CPTCNV{*this, "CPTCNV"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field PRIORIDAD{*this, "PRIORIDAD"};
  Field POL_FCT{*this, "POL_FCT"};
  Field POLCONTABLE{*this, "POLCONTABLE"};
  Field IMPUTACION{*this, "IMPUTACION"};
  Field IMPUTACIONCXC{*this, "IMPUTACIONCXC"};
  Field DISTRIBUYE{*this, "DISTRIBUYE"};
  Key CPTVLLAVE{*this, "CPTVLLAVE"};
  Key CPTVLLAVE1{*this, "CPTVLLAVE1"};
};

// The calling thread's record buffer of CPTV.
extern thread_local CPTVRecord CPTV;

}  // namespace qt1cv
