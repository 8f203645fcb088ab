// The fixture of the assignment and rotation lists: three agreements, employees whose names show
// how the display name is built (trailing blanks, a blank part, a name longer than the list's
// global holds), their assignments from both sides, and a few rotation records.
#pragma once
#include <string>

#include "support/module/module_fixture.h"

namespace qt1cv {

class EmployeeBrowsesTest : public ModuleTest {
 protected:
  void SetUp() override;

  static void addAgreement(const std::string& code, const std::string& name);
  static void addEmployee(const std::string& code, const std::string& first, const std::string& second,
                          const std::string& state = "A");
  static void addAssignment(const std::string& employee, const std::string& agreement, long start,
                            const std::string& state = {});
  // A rotation record of an employee in an agreement; its number is given by the file.
  static void addRotation(const std::string& employee, const std::string& agreement, const std::string& department);

  // The calling thread's buffers as the callers leave them.
  static void positionAgreement(const std::string& code);
  static void positionEmployee(const std::string& code);
  static void positionAssignment(const std::string& employee, const std::string& agreement);
};

}  // namespace qt1cv
