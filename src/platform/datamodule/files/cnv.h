// CNV: billing agreements ("Convenios de Facturacion").
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

// The CNVRecord constructor hands this layout to Record, so it is called whenever a thread builds
// its CNV buffer.
const FileLayout& cnvLayout();

// Record is built with the layout before the members, which then attach to it through *this, so
// their order here does not set the column order. FECHA_INI and FECHA_FIN are single fields, while
// CNVT splits its dates into _DATE and _TIME. CONVENIO is the column that CNVA, CNVO, CNVR and
// CNVS lead their keys with.
struct CNVRecord : Record {
  CNVRecord() : Record(cnvLayout()) {}
  Field CONVENIO{*this, "CONVENIO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field POLITICA{*this, "POLITICA"};
  Field FORMATO{*this, "FORMATO"};
  Field IDTERCERO{*this, "IDTERCERO"};
  Field FECHA_INI{*this, "FECHA_INI"};
  Field FECHA_FIN{*this, "FECHA_FIN"};
  Field PLTFCT{*this, "PLTFCT"};
  Field OBSERVACIONES{*this, "OBSERVACIONES"};
  Field INDICETRC{*this, "INDICETRC"};
  Field INTERVENTOR{*this, "INTERVENTOR"};
  Field RESPONSABLE{*this, "RESPONSABLE"};
  Field DIRECCIONENVIO{*this, "DIRECCIONENVIO"};
  Field VALORPRESUPESTO{*this, "VALORPRESUPESTO"};
  Field CUPO{*this, "CUPO"};
  Field NROCONTRATO{*this, "NROCONTRATO"};
  Field ESTADO{*this, "ESTADO"};
  Field IND_PAQUETE{*this, "IND_PAQUETE"};
  Field FCTTRANSACCION{*this, "FCTTRANSACCION"};
  Field FCTTIPO{*this, "FCTTIPO"};
  Field FCTSUBTIPO{*this, "FCTSUBTIPO"};
  Field FCTMONEDA{*this, "FCTMONEDA"};
  Field FCTPLAZO{*this, "FCTPLAZO"};
  Field FCTAMORTIZACION{*this, "FCTAMORTIZACION"};
  Field FCTCOBRADOR{*this, "FCTCOBRADOR"};
  Key CNVLLAVE{*this, "CNVLLAVE"};
  Key CNVLLAVE1{*this, "CNVLLAVE1"};
};

// The calling thread's record buffer of CNV.
extern thread_local CNVRecord CNV;

}  // namespace qt1cv
