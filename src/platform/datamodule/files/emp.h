// EMP: employee master.
#pragma once
#include "platform/datamodule/files/assignment.h"

namespace qt1cv {

const FileLayout& empLayout();

struct EMPRecord : Record, EmployeeDataFields {
  EMPRecord() : Record(empLayout()), EmployeeDataFields(static_cast<Record&>(*this)) {}
  Field EMPLEADO{*this, "EMPLEADO"};
  Field NOMBRE1{*this, "NOMBRE1"};
  Field NOMBRE2{*this, "NOMBRE2"};
  Field ESTADO{*this, "ESTADO"};
  Field F_INGRESO{*this, "F_INGRESO"};
  Field F_ANTIGUEDAD{*this, "F_ANTIGUEDAD"};
  Key EMPLLAVE{*this, "EMPLLAVE"};
};

// The calling thread's record buffer of EMP.
extern thread_local EMPRecord EMP;

}  // namespace qt1cv
