// CNVT: contracts, each tied to an agreement through CNVT.NIT.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

// Returns the same object on each call, so the buffers of different threads describe their columns
// from one layout.
const FileLayout& cnvtLayout();

// The name strings have to match those in cnvtLayout(). The RESERVADO columns have no member here,
// although they occupy space in the record. The start and the end are each held as a date and a
// separate time, so code that changes one moment has to set both parts.
struct CNVTRecord : Record {
  CNVTRecord() : Record(cnvtLayout()) {}
  Field NROCONTRATO{*this, "NROCONTRATO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field IDTERCERO{*this, "IDTERCERO"};
  Field NIT{*this, "NIT"};
  Field FECHA_INI_DATE{*this, "FECHA_INI_DATE"};
  Field FECHA_INI_TIME{*this, "FECHA_INI_TIME"};
  Field FECHA_FIN_DATE{*this, "FECHA_FIN_DATE"};
  Field FECHA_FIN_TIME{*this, "FECHA_FIN_TIME"};
  Field OBSERVACIONES{*this, "OBSERVACIONES"};
  Field INTERVENTOR{*this, "INTERVENTOR"};
  Field RESPONSABLE{*this, "RESPONSABLE"};
  Field VALORPRESUPESTO{*this, "VALORPRESUPESTO"};
  Field NOMBRECORTO{*this, "NOMBRECORTO"};
  Field OBJETO{*this, "OBJETO"};
  Field IMAGENIMPTO{*this, "IMAGENIMPTO"};
  Field VALORIMPTO{*this, "VALORIMPTO"};
  Field RECIBOPUBLICACION{*this, "RECIBOPUBLICACION"};
  Field VALORPUBLICACION{*this, "VALORPUBLICACION"};
  Key CNVTLLAVE{*this, "CNVTLLAVE"};
  Key CNVTLLAVE1{*this, "CNVTLLAVE1"};
};

// The calling thread's record buffer of CNVT.
extern thread_local CNVTRecord CNVT;

}  // namespace qt1cv
