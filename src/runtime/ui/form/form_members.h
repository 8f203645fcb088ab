// The update forms under field rules and the audit log, as data: each form's procedure name,
// the file tag of its settings, rules and audit entries, the record it logs, and the controls
// under field rules in window order. The module registers its table when it loads; a form finds
// its entry by its procedure name, so a form of this family only has to be listed there.
#pragma once
#include <string>
#include <vector>

namespace qt1cv {

struct FormMember {
  std::string procedure;  // "Qt1cv:frmCNV"
  std::string fileTag;    // "CNV": LEERSFL, LEERSFC and MAKELOG
  std::string auditFile;  // prefix of the record logged ("CNV"), not always the form's own file
  int auditSize = 0;      // bytes of that record
  std::vector<std::string> fields;  // controls under field rules, in window order
};

// Adds members to the table (entries stay where they are for the life of the process).
void registerFormMembers(std::vector<FormMember> members);
// The entry of a procedure, or nullptr for a form without field rules.
const FormMember* findFormMember(const std::string& procedure);

}  // namespace qt1cv
