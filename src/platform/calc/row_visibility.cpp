#include "platform/calc/row_visibility.h"

#include "platform/calc/calc.h"

namespace qt1cv {

// The database applies the check while paging, so a list where most rows are hidden still reads
// one page, not the table.
void RowVisibilityFilter(BrowseClass& browse, const std::string& kind, const Field& code) {
  const std::string table = code.record().layout().prefix;
  const std::string column = code.desc().name;
  browse.AddSqlFilter([kind, table, column] { return O_VERSELFSV_condition(kind, table, column); });
}

}  // namespace qt1cv
