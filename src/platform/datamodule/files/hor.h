// HOR: schedules.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& horLayout();

struct HORRecord : Record {
  HORRecord() : Record(horLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key HORLLAVE{*this, "HORLLAVE"};
};

// The calling thread's record buffer of HOR.
extern thread_local HORRecord HOR;

}  // namespace qt1cv
