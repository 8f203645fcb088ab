// CNVZ: quote items (quote lines) of an agreement or of a contract.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

// The static layout behind this reference lives until the program ends, so callers do not own or
// free it.
const FileLayout& cnvzLayout();

// Members exist for the named columns only; RESERVADO10, RESERVADO13, RESERVADO23 and RESERVADO29
// have none. The spelling CPTAUI differs from IND_AIU and PORCT_AIU, and the layout uses the same
// spelling, so a rename has to be made in both places.
struct CNVZRecord : Record {
  CNVZRecord() : Record(cnvzLayout()) {}
  Field CNVCZ{*this, "CNVCZ"};
  Field CONVENIO{*this, "CONVENIO"};
  Field TIPOCTZ{*this, "TIPOCTZ"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field NROTIPO{*this, "NROTIPO"};
  Field CODIGOTIPO{*this, "CODIGOTIPO"};
  Field VALORTIPO{*this, "VALORTIPO"};
  Field FECHA_INI_DATE{*this, "FECHA_INI_DATE"};
  Field FECHA_INI_TIME{*this, "FECHA_INI_TIME"};
  Field FECHA_FIN_DATE{*this, "FECHA_FIN_DATE"};
  Field FECHA_FIN_TIME{*this, "FECHA_FIN_TIME"};
  Field TARIFA{*this, "TARIFA"};
  Field AGRUPACIONTIPO{*this, "AGRUPACIONTIPO"};
  Field IND_AIU{*this, "IND_AIU"};
  Field PORCT_AIU{*this, "PORCT_AIU"};
  Field IND_IVA{*this, "IND_IVA"};
  Field PORCT_IVA{*this, "PORCT_IVA"};
  Field IND_ADMON{*this, "IND_ADMON"};
  Field PORCT_ADMON{*this, "PORCT_ADMON"};
  Field CPTCONVENIO{*this, "CPTCONVENIO"};
  Field CPTAUI{*this, "CPTAUI"};
  Field CPTIVA{*this, "CPTIVA"};
  Field CPTADMON{*this, "CPTADMON"};
  Field OBSERVACIONES{*this, "OBSERVACIONES"};
  Key CNVZLLAVE{*this, "CNVZLLAVE"};
  Key CNVZLLAVE0{*this, "CNVZLLAVE0"};
};

// The calling thread's record buffer of CNVZ.
extern thread_local CNVZRecord CNVZ;

}  // namespace qt1cv
