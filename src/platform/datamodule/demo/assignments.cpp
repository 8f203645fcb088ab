// The employees' assignments to agreements, with a rotation record of one of them.
#include <stdexcept>
#include <string>

#include "platform/datamodule/demo/employees.h"
#include "platform/datamodule/demo/loader.h"
#include "platform/datamodule/files.h"
#include "runtime/core/date.h"

namespace qt1cv::demo {

namespace {

struct Assignment {
  const char* employee;
  const char* agreement;
  int startMonth;  // of the demo year: the agreement's start
};
const Assignment kAssignments[] = {
    {"1010", "C001", 1},
    {"1020", "C001", 1},
    {"1030", "C002", 2},
    {"1040", "C002", 2},
};

const Employee& employee(const std::string& code) {
  for (const Employee& e : employees())
    if (code == e.code) return e;
  throw std::logic_error("the demo data names an employee it lacks: " + code);
}

void fillAssignment(AssignmentFields& a, const Assignment& as, const Employee& e) {
  a.EMPLEADO = e.code;
  a.CONVENIO = as.agreement;
  a.F_INI = makeDate(as.startMonth, 1, kYear);
  a.F_FIN = openEndDate();
  a.F_ANTIGUEDAD = e.hired();
  a.SALARIO = e.salary;
  fillEmployeeData(a, e);
}

}  // namespace

void addAssignments(Loader& load) {
  for (const auto& as : kAssignments)
    load.add(Access.EMPV, EMPV.EMPVLAVE, [&] { fillAssignment(EMPV, as, employee(as.employee)); });
  // The first employee covered another post of the clinic in March.
  const Assignment& first = kAssignments[0];
  load.add(Access.EMPZ, EMPZ.EMPZLLAVE, [&] {
    fillAssignment(EMPZ, first, employee(first.employee));
    EMPZ.CNSEMPZ = 1;
    EMPZ.F_INI = makeDate(3, 1, kYear);
    EMPZ.F_FIN = makeDate(3, 31, kYear);
    EMPZ.CCOSTO = "100";
    EMPZ.DPTO = "ADM";
  });
}

}  // namespace qt1cv::demo
