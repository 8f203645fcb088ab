// EMPZ: rotation records of an assignment: its fields behind a sequence number.
#pragma once
#include "platform/datamodule/files/assignment.h"

namespace qt1cv {

const FileLayout& empzLayout();

struct EMPZRecord : Record, AssignmentFields {
  EMPZRecord() : Record(empzLayout()), AssignmentFields(static_cast<Record&>(*this)) {}
  Field CNSEMPZ{*this, "CNSEMPZ"};
  Key EMPZLLAVE{*this, "EMPZLLAVE"};
  Key EMPZLLAVE1{*this, "EMPZLLAVE1"};
};

// The calling thread's record buffer of EMPZ.
extern thread_local EMPZRecord EMPZ;

}  // namespace qt1cv
