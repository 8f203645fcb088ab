// QTC: a file of the data module that the period closing opens for the closing policies, which
// run on the closing's thread and may use it; this module reads and writes none of its records.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& qtcLayout();

struct QTCRecord : Record {
  QTCRecord() : Record(qtcLayout()) {}
  Field CODIGO{*this, "CODIGO"};
  Field DESCRIPCION{*this, "DESCRIPCION"};
  Key QTCLLAVE{*this, "QTCLLAVE"};
};

// The calling thread's record buffer of QTC.
extern thread_local QTCRecord QTC;

}  // namespace qt1cv
