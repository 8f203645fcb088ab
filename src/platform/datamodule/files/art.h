// ART: articles of a company and warehouse.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& artLayout();

// The Record base is constructed before the members, so the layout is in place when they bind to
// it. They bind by name, so each string must match a field or key name in artLayout().
struct ARTRecord : Record {
  ARTRecord() : Record(artLayout()) {}
  Field CNSART{*this, "CNSART"};
  Field COMPANIA{*this, "COMPANIA"};
  Field BODEGA{*this, "BODEGA"};
  Field ARTICULO{*this, "ARTICULO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field PRESENTACION{*this, "PRESENTACION"};
  Field GRUPO{*this, "GRUPO"};
  Field SUBGRUPO{*this, "SUBGRUPO"};
  Field TIPO{*this, "TIPO"};
  Field ESTANTE{*this, "ESTANTE"};
  Field UND{*this, "UND"};
  Field F_ULTTRANS{*this, "F_ULTTRANS"};
  Field IDALTERNA{*this, "IDALTERNA"};
  Field DESCALTERNA{*this, "DESCALTERNA"};
  Field IVA{*this, "IVA"};
  // Identifies one article by company, warehouse and article code; the four keys after it only
  // order the articles within a company and warehouse, and allow duplicates.
  Key ARTLLAVE{*this, "ARTLLAVE"};
  Key ARTLLAVE8{*this, "ARTLLAVE8"};
  Key ARTLLAVE4{*this, "ARTLLAVE4"};
  Key ARTLLAVE3{*this, "ARTLLAVE3"};
  Key ARTLLAVE5{*this, "ARTLLAVE5"};
};

// The calling thread's record buffer of ART.
extern thread_local ARTRecord ART;

}  // namespace qt1cv
