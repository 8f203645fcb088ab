// CPC: company calendar by month.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& cpcLayout();

struct CPCRecord : Record {
  CPCRecord() : Record(cpcLayout()) {}
  Field COMPANIA{*this, "COMPANIA"};
  Field ANO{*this, "ANO"};
  Field MES{*this, "MES"};
  Field F_INI{*this, "F_INI"};
  Field F_FIN{*this, "F_FIN"};
  Key CPCLLAVE{*this, "CPCLLAVE"};
};

// The calling thread's record buffer of CPC.
extern thread_local CPCRecord CPC;

}  // namespace qt1cv
