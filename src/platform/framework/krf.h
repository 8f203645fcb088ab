// The framework library's calls as the module makes them: rights, control and field rules,
// audit log, sign-on and the administration of users and rights.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/levels.h"
#include "runtime/ui/framework_services.h"

namespace qt1cv {

// Rights of `user` on `procedure` of `application`: false refuses the procedure; otherwise the
// four rights flags are left in KRF.A_ADI, KRF.A_MOD, KRF.A_BOR and KRF.A_VERONLY.
bool O_VERIFI(const std::string& user, const std::string& application, const std::string& procedure);
// "1" when control rules exist for the procedure.
std::string LEERSPR(const std::string& application, const std::string& procedure);
// Mode and letter of the rule of one control for a group (two characters, blank when none).
std::string LEERSCC(const std::string& application, const std::string& procedure, const std::string& control,
                    const std::string& group);
// 21 characters: 1-18 audit key, 19 field rules on, 20 group switch, 21 form forbidden.
std::string LEERSFL(const std::string& fileTag, int unused = 0);
// 25 characters: 1-20 prompt text, then the flags not-enabled, not-required, required, hidden,
// disabled-on-change.
std::string LEERSFC(const std::string& fileTag, const std::string& control, const std::string& group);
// One audit entry; the image is kept as given (1500 bytes). Not Level::Benign when the entry
// could not be added (ErrorStatus tells why).
Level MAKELOG(const std::string& key, const std::string& fileTag, const std::string& image, int action,
             const std::string& user, long date, long time);

namespace krf {

// The application code of the rights checks.
inline const char* kApplication = "QT1CV";

// What O_VERIFI decides, without touching the shared flags: nullopt refuses.
std::optional<RightsFlags> rightsOf(const std::string& user, const std::string& application,
                                    const std::string& procedure);

// Installs the framework library as the windows' framework services.
void installFrameworkServices();

struct SignOn {
  bool accepted = false;
  std::string user;
  std::string message;  // why it was refused
};
// Signs on the authenticated identity: the operating-system account on the embedded database,
// the database session user on PostgreSQL. The first user of a new database becomes its
// administrator. Sets the KRF: and GLO: user globals.
SignOn signOn();
// The identity signOn() would use.
std::string authenticatedUser();

// Administration, allowed to administrators only (false and a message otherwise).
struct AdminResult {
  bool ok = false;
  std::string message;
};
// Registers `user` in `group`, or changes the registration; a non-blank `company` becomes the
// user's company (GLO:CIAUSR at sign-on), refused, never cut, when it is too long.
AdminResult addUser(const std::string& user, const std::string& group, bool admin, const std::string& company = {});
AdminResult grantRights(const std::string& group, const std::string& procedure, bool add, bool change, bool remove,
                        bool viewOnly);
// Rules: administrators, and users who hold a right to KRF045 that is not view only.
// Whether a procedure's control rules apply (LEERSPR), whatever rules exist; the first rule
// defined for a procedure switches them on.
AdminResult setControlRuleSwitch(const std::string& procedure, bool on);
AdminResult setControlRule(const std::string& procedure, const std::string& control, const std::string& group,
                           const std::string& mode, const std::string& letter);
AdminResult setFileSettings(const std::string& fileTag, const std::string& auditKey, char fieldRulesOn,
                            char groupSwitch, char forbidden);
AdminResult setFieldRule(const std::string& fileTag, const std::string& control, const std::string& group,
                         const std::string& prompt, const std::string& flags /* five characters */);
bool currentUserIsAdmin();

// On PostgreSQL: the database rights of a registered user (see database_rights.cpp), given by
// addUser; refreshDatabaseRights gives them again to every user of `group` (blank: of every
// group), after a grant or a schema change. A DbError when the server refuses; a note (blank
// when none) when the server has no role of that name yet, and nothing could be given.
std::string giveDatabaseRights(const std::string& user, bool admin);
void refreshDatabaseRights(const std::string& group = {});
// On PostgreSQL, for the owner of the tables: the rules the server keeps whoever writes (see
// database_rules.cpp), made when missing; true when any was made. Nothing elsewhere.
bool keepDatabaseRules();

struct AuditEntry {
  std::string key, fileTag, image, user;
  int action = 0;
  long date = 0, time = 0;
};
// The audit entries of a key, oldest first; administrators only (empty otherwise).
std::vector<AuditEntry> auditEntries(const std::string& key);

}  // namespace krf
}  // namespace qt1cv
