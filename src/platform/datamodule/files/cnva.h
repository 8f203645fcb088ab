// CNVA: articles (supplies) of an agreement.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& cnvaLayout();

struct CNVARecord : Record {
  CNVARecord() : Record(cnvaLayout()) {}
  Field CNSCNVA{*this, "CNSCNVA"};
  Field CONVENIO{*this, "CONVENIO"};
  Field ARTICULO{*this, "ARTICULO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field IVA{*this, "IVA"};
  Field CUPO{*this, "CUPO"};
  Field PERODICIDAD{*this, "PERODICIDAD"};
  Field CPTCONVENIO{*this, "CPTCONVENIO"};
  Field TARIFA{*this, "TARIFA"};
  Key CNVALLAVE{*this, "CNVALLAVE"};
};

// The calling thread's record buffer of CNVA.
extern thread_local CNVARecord CNVA;

}  // namespace qt1cv
