// CNVS: services of an agreement.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& cnvsLayout();

struct CNVSRecord : Record {
  CNVSRecord() : Record(cnvsLayout()) {}
  Field CNSCNVS{*this, "CNSCNVS"};
  Field CONVENIO{*this, "CONVENIO"};
  Field SERVICIO{*this, "SERVICIO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field IVA{*this, "IVA"};
  Field CUPO{*this, "CUPO"};
  Field PERODICIDAD{*this, "PERODICIDAD"};
  Field CPTCONVENIO{*this, "CPTCONVENIO"};
  Field TARIFA{*this, "TARIFA"};
  Key CNVSLLAVE{*this, "CNVSLLAVE"};
};

// The calling thread's record buffer of CNVS.
extern thread_local CNVSRecord CNVS;

}  // namespace qt1cv
