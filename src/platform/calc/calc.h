// The calculation library's calls as the module uses them: SQL literals, configuration variables,
// system and concept variables, structure-level tables, row visibility and salary history.
#pragma once
#include <string>
#include <string_view>

#include "runtime/data/sql.h"

namespace qt1cv {

// One complete SQL string literal of `value` (trailing blanks removed): it becomes a bound
// parameter of the statement, and its text form has the delimiter escaped.
SqlText FNSQLFMT(std::string_view value);

// The value of a configuration variable as text, or `defaultValue` when it has none. A variable
// read for the first time is recorded with its description, type and default (and no value), so
// that an administrator finds it.
std::string LEERVSV(const std::string& name, int unused, const std::string& description, const std::string& type,
                    const std::string& defaultValue);

// A numbered system variable (the configuration variable "SYS:<number>"), 0 when unset.
long LEERVRBSYS(int number);

// The value (4 characters) of a variable of a concept of an agreement; blank when none. It
// leaves the caller's CVRV buffer as it was (LEERVSV likewise leaves VSV).
std::string VARCPTVGEN(const std::string& agreement, const std::string& concept4, const std::string& variable,
                       int unused = 0);

// The name of the code table of a structure level; leaves the level's descriptor in the DTR
// buffer (cleared when the level has none, and the result is then blank).
std::string VERDTR(const std::string& level, int unused = 0);

// True when the signed-on user may see the row of `kind` whose code is `code`. The code travels
// with the call, so a browse on another thread cannot change what this one shows. When the check
// cannot be made (a database error) the row is not shown.
bool O_VERSELFSV(const std::string& kind, const std::string& code);
// The same check as an SQL condition on the rows of the file whose `code` field holds the code,
// for the database to apply while it reads them.
SqlText O_VERSELFSV_condition(const std::string& kind, const std::string& table, const std::string& codeColumn);

// 0 when the salary history of the employee in the EMP buffer was found: its latest row is left in
// the HSL buffer. Any other result: none was found.
long O_CNSHSL();

}  // namespace qt1cv
