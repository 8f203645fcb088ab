// The fixture of the employee forms: a company with its structure levels, their codes and the
// dependencies between codes, two agreements, trades, and employees with their salary history and
// an assignment.
#pragma once
#include <string>
#include <vector>

#include "support/module/module_fixture.h"

namespace qt1cv {

class EmployeesTest : public ModuleTest {
 protected:
  void SetUp() override;

  // Rows added through the test thread's file managers.
  static void addLevel(const std::string& code, const std::string& name, bool perCompany, bool dependants);
  static void addCode(const std::string& level, const std::string& code, bool perCompany = false);
  static void addDependency(const std::string& level, const std::string& code, const std::string& childLevel,
                            const std::string& childCode);
  static void addAgreement(const std::string& code, const std::string& name, long start, long end);
  static void addTrade(const std::string& code, const std::string& name);
  // Employee `code` with every datum the priming requires (the setter may blank some).
  static void addEmployee(const std::string& code, const std::string& department, const char* blankField = nullptr);
  static void addSalary(const std::string& employee, long date, double salary);
  // The assignment of `employee` to `agreement`, as the employee's data give it.
  static void addAssignment(const std::string& employee, const std::string& agreement, const std::string& state = {});
  static void addRotation(const std::string& employee, const std::string& agreement, const std::string& state = {});

  // The caller's buffers: the employee in EMP, the assignment in EMPV (read back when stored).
  static void employeeInBuffer(const std::string& code);
  static bool assignmentInBuffer(const std::string& employee, const std::string& agreement);
  // The rotation records of an assignment, by number; the last one read stays in EMPZ.
  static std::vector<long> rotationsOf(const std::string& employee, const std::string& agreement);
  static bool rotationInBuffer(long number);
};

}  // namespace qt1cv
