// CNVO: trades (oficios) of an agreement.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& cnvoLayout();

struct CNVORecord : Record {
  CNVORecord() : Record(cnvoLayout()) {}
  Field CNSCNVO{*this, "CNSCNVO"};
  Field CONVENIO{*this, "CONVENIO"};
  Field OFICIO{*this, "OFICIO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field NRO_PLAZAS{*this, "NRO_PLAZAS"};
  Field OCUPADAS{*this, "OCUPADAS"};
  Field CPTCONVENIO{*this, "CPTCONVENIO"};
  Field CODIGO_CT{*this, "CODIGO_CT"};
  Field TARIFA{*this, "TARIFA"};
  Key CNVOLLAVE{*this, "CNVOLLAVE"};
};

// The calling thread's record buffer of CNVO.
extern thread_local CNVORecord CNVO;

}  // namespace qt1cv
