// EMPV: assignments of employees to agreements.
#pragma once
#include "platform/datamodule/files/assignment.h"

namespace qt1cv {

const FileLayout& empvLayout();

struct EMPVRecord : Record, AssignmentFields {
  EMPVRecord() : Record(empvLayout()), AssignmentFields(static_cast<Record&>(*this)) {}
  Key EMPVLLAVE1{*this, "EMPVLLAVE1"};
  Key EMPVLAVE{*this, "EMPVLAVE"};
};

// The calling thread's record buffer of EMPV.
extern thread_local EMPVRecord EMPV;

}  // namespace qt1cv
