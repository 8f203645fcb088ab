// OFI: trade catalogue (oficios).
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& ofiLayout();

// The Record base receives the layout before the members below are initialised, so each name is
// bound against a finished description and has to match a name in ofiLayout().
struct OFIRecord : Record {
  OFIRecord() : Record(ofiLayout()) {}
  Field CNSOFI{*this, "CNSOFI"};
  Field OFICIO{*this, "OFICIO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field NRO_PLAZAS{*this, "NRO_PLAZAS"};
  Field OCUPADAS{*this, "OCUPADAS"};
  Field INDSALARIO{*this, "INDSALARIO"};
  Field NIVELOF{*this, "NIVELOF"};
  Field PORC1{*this, "PORC1"};
  Field PORC2{*this, "PORC2"};
  Key OFILLAVE0{*this, "OFILLAVE0"};
  Key OFILLAVE{*this, "OFILLAVE"};
  // Orders by DESCRIPCION and is not unique: two trades may share a description.
  Key OFILLAVE1{*this, "OFILLAVE1"};
};

// The calling thread's record buffer of OFI.
extern thread_local OFIRecord OFI;

}  // namespace qt1cv
