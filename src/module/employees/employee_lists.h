// What the lists of assignments share. From the agreement's side (the employees of the agreement
// in CNV): the agreement shown at the top, the tab "Por  &Empleado" with its locator, and each
// row's employee and display name. From the employee's side (the agreements of the employee in
// EMP): the list of the employee's assignments with each one's agreement.
#pragma once
#include <string>
#include <vector>

#include "runtime/ui/browse.h"
#include "runtime/ui/window.h"

namespace qt1cv {

// ----- the employees of an agreement -----

// The agreement's code and name as display strings, and the sheet ?CurrentTab with the tab
// "Por  &Empleado" holding the locator entry ?EMPV:EMPLEADO.
void addAgreementEmployeesTop(Window& window);

// The display name of an employee: the first part without its trailing blanks, one blank, the
// second part without its trailing blanks, cut to 160 characters.
std::string employeeDisplayName(const std::string& first, const std::string& second);

// The assignments of the agreement in CNV, by employee, located with ?EMPV:EMPLEADO; its select
// button ?Select stays in sight, disabled unless the window was called to select. For every row
// loaded the employee is read and its display name built in the list's own copy, which the
// "Nombre" column shows, then published to GLO:NMBEMP.
class AgreementEmployeesList : public BrowseClass {
 public:
  explicit AgreementEmployeesList(WindowManager& manager);
  Binding name() { return Binding(name_, 160); }
  void SetQueueRecord() override;

 private:
  std::string name_;
};

// ----- the agreements of an employee -----

// The sheet ?CurrentTab with the tab "Por  &Convenio" (?Tab:1).
void addByAgreementTab(Window& window);

// The columns of the employee's assignments: agreement, its description, the dates, state, cost
// centre and department, and the employee carried unseen.
std::vector<ColumnState> employeeAssignmentColumns();

// True when the assignment buffer EMPV holds an assignment of the employee in EMP (its employee
// neither blank nor another's): only such an assignment takes new rotation records.
bool AssignmentOfEmployeeInBuffer();

// The assignments of the employee in EMP, by agreement, with a step locator; each row's
// agreement read for its description. When the list is empty the assignment buffer is cleared,
// so that nothing opened from the window works on an assignment the list does not show.
class EmployeeAssignmentsList : public BrowseClass {
 public:
  EmployeeAssignmentsList(WindowManager& manager, const std::string& list);
  Level TakeEvent() override;
  void Reset(bool force) override;

 private:
  void forgetWhenEmpty();
};

}  // namespace qt1cv
