// The framework library's own tables: users and their groups, rights per group and procedure,
// control rules, file settings and field rules, and the audit log.
#pragma once
#include <initializer_list>
#include <string>

#include "runtime/data/file_manager.h"
#include "runtime/data/record.h"

namespace qt1cv::krf {

// Bytes of a group name column: ordinary group names (20 characters) fit.
constexpr int kGroupWidth = 21;
// Bytes of the user's company column: the company as the data module holds it (GLO:CIAUSR, 20
// characters). The columns are text in the database, so a table made when it held 4 characters
// takes the wider codes as it is.
constexpr int kCompanyWidth = 21;

const FileLayout& usersLayout();
const FileLayout& rightsLayout();
const FileLayout& controlRulesLayout();
const FileLayout& fileSettingsLayout();
const FileLayout& fieldRulesLayout();
const FileLayout& auditLayout();
const FileLayout& hiddenRowsLayout();
const FileLayout& procedureSettingsLayout();

// KUSR: a user, the group it belongs to, and whether it administers the application.
struct UserRecord : Record {
  UserRecord() : Record(usersLayout()) {}
  Field USUARIO{*this, "USUARIO"};
  Field GRUPO{*this, "GRUPO"};
  Field NOMBRE{*this, "NOMBRE"};
  Field EMPRESA{*this, "EMPRESA"};
  Field CIAUSR{*this, "CIAUSR"};
  Field ADMIN{*this, "ADMIN"};
  Key USRLLAVE{*this, "USRLLAVE"};
};

// KDER: the rights of a group on a procedure of an application.
struct RightRecord : Record {
  RightRecord() : Record(rightsLayout()) {}
  Field APLICACION{*this, "APLICACION"};
  Field GRUPO{*this, "GRUPO"};
  Field PROCEDIMIENTO{*this, "PROCEDIMIENTO"};
  Field A_ADI{*this, "A_ADI"};
  Field A_MOD{*this, "A_MOD"};
  Field A_BOR{*this, "A_BOR"};
  Field A_VERONLY{*this, "A_VERONLY"};
  Key DERLLAVE{*this, "DERLLAVE"};
};

// KSCC: a control rule of a procedure for a group: mode and letter.
struct ControlRuleRecord : Record {
  ControlRuleRecord() : Record(controlRulesLayout()) {}
  Field APLICACION{*this, "APLICACION"};
  Field PROCEDIMIENTO{*this, "PROCEDIMIENTO"};
  Field CONTROL{*this, "CONTROL"};
  Field GRUPO{*this, "GRUPO"};
  Field MODO{*this, "MODO"};
  Field LETRA{*this, "LETRA"};
  Key SCCLLAVE{*this, "SCCLLAVE"};
};

// KSFL: the audit key and field-rule switches of a file tag.
struct FileSettingsRecord : Record {
  FileSettingsRecord() : Record(fileSettingsLayout()) {}
  Field ARCHIVO{*this, "ARCHIVO"};
  Field LLAVELOG{*this, "LLAVELOG"};
  Field SEGC{*this, "SEGC"};
  Field SEGU{*this, "SEGU"};
  Field SEGT{*this, "SEGT"};
  Key SFLLLAVE{*this, "SFLLLAVE"};
};

// KSFC: the rule of one field of a file tag for a group.
struct FieldRuleRecord : Record {
  FieldRuleRecord() : Record(fieldRulesLayout()) {}
  Field ARCHIVO{*this, "ARCHIVO"};
  Field CONTROL{*this, "CONTROL"};
  Field GRUPO{*this, "GRUPO"};
  Field PROMPT{*this, "PROMPT"};
  Field NC{*this, "NC"};
  Field NR{*this, "NR"};
  Field SR{*this, "SR"};
  Field NV{*this, "NV"};
  Field NM{*this, "NM"};
  Key SFCLLAVE{*this, "SFCLLAVE"};
};

// KLOG: one audit entry.
struct AuditRecord : Record {
  AuditRecord() : Record(auditLayout()) {}
  Field LLAVE{*this, "LLAVE"};
  Field ARCHIVO{*this, "ARCHIVO"};
  Field IMAGEN{*this, "IMAGEN"};
  Field ACCION{*this, "ACCION"};
  Field USUARIO{*this, "USUARIO"};
  Field FECHA{*this, "FECHA"};
  Field HORA{*this, "HORA"};
  Key LOGLLAVE{*this, "LOGLLAVE"};
};

// KSFV: a code of a kind (concept, trade, ...) that a group may not see in the lists.
struct HiddenRowRecord : Record {
  HiddenRowRecord() : Record(hiddenRowsLayout()) {}
  Field GRUPO{*this, "GRUPO"};
  Field CLASE{*this, "CLASE"};
  Field CODIGO{*this, "CODIGO"};
  Key SFVLLAVE{*this, "SFVLLAVE"};
};

// KSPR: the settings of a procedure of an application; REGLAS '1' when its control rules apply
// (what LEERSPR answers, whatever rule rows exist).
struct ProcedureSettingsRecord : Record {
  ProcedureSettingsRecord() : Record(procedureSettingsLayout()) {}
  Field APLICACION{*this, "APLICACION"};
  Field PROCEDIMIENTO{*this, "PROCEDIMIENTO"};
  Field REGLAS{*this, "REGLAS"};
  Key SPRLLAVE{*this, "SPRLLAVE"};
};

// Per-thread buffers and file managers of the framework's tables.
struct FrameworkFiles {
  UserRecord users;
  RightRecord rights;
  ControlRuleRecord controlRules;
  FileSettingsRecord fileSettings;
  FieldRuleRecord fieldRules;
  AuditRecord audit;
  HiddenRowRecord hiddenRows;
  ProcedureSettingsRecord procedureSettings;
  FileManager usersFile{users};
  FileManager rightsFile{rights};
  FileManager controlRulesFile{controlRules};
  FileManager fileSettingsFile{fileSettings};
  FileManager fieldRulesFile{fieldRules};
  FileManager auditFile{audit};
  FileManager hiddenRowsFile{hiddenRows};
  FileManager procedureSettingsFile{procedureSettings};
  FrameworkFiles();
  ~FrameworkFiles();
};
FrameworkFiles& frameworkFiles();

void registerFrameworkTables();

// Blank when `value` fits `column` whole; else the message that refuses it, naming it as `what`
// ("El grupo"): names are never cut, so that two of them cannot become one.
std::string nameTooLong(const Field& column, const std::string& value, const std::string& what);
std::string nameTooLong(std::size_t characters, const std::string& value, const std::string& what);
// The first of the messages that is not blank (blank when all are).
std::string firstRefusal(std::initializer_list<std::string> messages);

}  // namespace qt1cv::krf
