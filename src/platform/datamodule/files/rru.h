// RRU: run log: one line of 1500 characters per record, no key.
#pragma once
#include "runtime/data/record.h"

namespace qt1cv {

const FileLayout& rruLayout();

struct RRURecord : Record {
  RRURecord() : Record(rruLayout()) {}
  Field LINEA{*this, "LINEA"};
};

// The calling thread's record buffer of RRU.
extern thread_local RRURecord RRU;

}  // namespace qt1cv
