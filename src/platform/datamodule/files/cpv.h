// CPV: calendar periods of an agreement ("Calendarios de Proceso").
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

// The first call builds the layout; C++ makes other threads that arrive meanwhile wait until it is
// complete.
const FileLayout& cpvLayout();

// The ten CON_PER and ten VAR_PER columns are separate members, not arrays, so code that handles
// them by number has to map 1 to 10 onto the suffixes 01 to 10. CON_PER columns are text and
// VAR_PER columns are reals. F_INI, F_FIN and F_CIERRE are dates without a time column, unlike the
// date pairs of CNVT and CNVZ.
struct CPVRecord : Record {
  CPVRecord() : Record(cpvLayout()) {}
  Field CONVENIO{*this, "CONVENIO"};
  Field ANO{*this, "ANO"};
  Field MES{*this, "MES"};
  Field PERIODO{*this, "PERIODO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Field MENSAJE{*this, "MENSAJE"};
  Field F_INI{*this, "F_INI"};
  Field F_FIN{*this, "F_FIN"};
  Field MES_CONTABLE{*this, "MES_CONTABLE"};
  Field F_CIERRE{*this, "F_CIERRE"};
  Field CON_PER_01{*this, "CON_PER_01"};
  Field CON_PER_02{*this, "CON_PER_02"};
  Field CON_PER_03{*this, "CON_PER_03"};
  Field CON_PER_04{*this, "CON_PER_04"};
  Field CON_PER_05{*this, "CON_PER_05"};
  Field CON_PER_06{*this, "CON_PER_06"};
  Field CON_PER_07{*this, "CON_PER_07"};
  Field CON_PER_08{*this, "CON_PER_08"};
  Field CON_PER_09{*this, "CON_PER_09"};
  Field CON_PER_10{*this, "CON_PER_10"};
  Field VAR_PER_01{*this, "VAR_PER_01"};
  Field VAR_PER_02{*this, "VAR_PER_02"};
  Field VAR_PER_03{*this, "VAR_PER_03"};
  Field VAR_PER_04{*this, "VAR_PER_04"};
  Field VAR_PER_05{*this, "VAR_PER_05"};
  Field VAR_PER_06{*this, "VAR_PER_06"};
  Field VAR_PER_07{*this, "VAR_PER_07"};
  Field VAR_PER_08{*this, "VAR_PER_08"};
  Field VAR_PER_09{*this, "VAR_PER_09"};
  Field VAR_PER_10{*this, "VAR_PER_10"};
  Field ESTADO{*this, "ESTADO"};
  Field ESTADO_NOM{*this, "ESTADO_NOM"};
  Key CPVLLAVE{*this, "CPVLLAVE"};
  Key CPVLLAVE1{*this, "CPVLLAVE1"};
};

// The calling thread's record buffer of CPV.
extern thread_local CPVRecord CPV;

}  // namespace qt1cv
