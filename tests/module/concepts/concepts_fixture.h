// The fixture of the concept, variable and structure windows: a company with its structure levels
// and their codes, the concept master, and two agreements with some concepts and variables.
#pragma once
#include <string>
#include <vector>

#include "support/module/module_fixture.h"

namespace qt1cv {

// The titles of the variable form and of the lookups of the structure codes it opens.
inline constexpr const char* kVariableForm = "Registro de Variables por Concepto Convenio ";
inline constexpr const char* kCompanyCodes = "Codigos de Estructura por Compania";
inline constexpr const char* kGeneralCodes = "Codigos de Estructura";

class ConceptsTest : public ModuleTest {
 protected:
  void SetUp() override;

  // Rows added through the test thread's file managers.
  static void addLevel(const std::string& company, const std::string& code, const std::string& name,
                       bool perCompany, const std::string& caption = {});
  static void addGeneralCode(const std::string& level, const std::string& code, const std::string& text);
  static void addCompanyCode(const std::string& company, const std::string& level, const std::string& code,
                             const std::string& text);
  static void addAgreement(const std::string& code, const std::string& name);
  static void addMasterConcept(const std::string& code, const std::string& text, long priority,
                               const std::string& policy);
  static void addConcept(const std::string& agreement, const std::string& code, const std::string& text);
  static void addVariable(const std::string& agreement, const std::string& concept4, const std::string& name,
                          const std::string& type = "Alfanumerica", const std::string& value = {});
  static void addPolicy(const std::string& code, const std::string& kind = "Politica");

  // The stored rows, read on the test thread; false when missing.
  static bool storedConcept(const std::string& agreement, const std::string& concept4);
  static bool storedVariable(const std::string& agreement, const std::string& concept4, const std::string& name);
  // Variable names of a concept, in key order.
  static std::vector<std::string> variablesOf(const std::string& agreement, const std::string& concept4);
  // Positions the CNV buffer (of the calling thread) on an agreement, as the hub leaves it.
  static void positionAgreement(const std::string& code);
  static void positionConcept(const std::string& agreement, const std::string& concept4);
  // The row of a relation in the variable form's drop list "?CVRV:RELACION", counted from 1.
  static int relationRow(const std::string& code);
};

}  // namespace qt1cv
