// The demo employees, shared by the employee master and their assignments to agreements.
#pragma once
#include <vector>

#include "platform/datamodule/files/assignment.h"

namespace qt1cv::demo {

struct Employee {
  const char* code;
  const char* names;
  const char* surnames;
  const char* trade;
  const char* payrollType;
  const char* payrollClass;
  const char* area;
  const char* department;
  const char* costCentre;
  const char* section;
  const char* branch;
  const char* shift;
  const char* schedule;
  const char* contract;
  int hiredIn;  // on 1 February of that year
  double startingSalary;
  double salary;  // since this year's raise

  long hired() const;
  long lastRaise() const;
};

const std::vector<Employee>& employees();

// The employee's data as the master holds it and an assignment copies it.
void fillEmployeeData(EmployeeDataFields& data, const Employee& e);

}  // namespace qt1cv::demo
