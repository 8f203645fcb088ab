// QueryListClass: the query by example of a browse. Its button opens the dialog "Buscar", one
// entry per column that shows a field of the browse's file; what the user types there restricts
// the list: a leading "=", "<>", "<", "<=", ">" or ">=" compares, a text without one asks for the
// columns that contain it (without regard to case), a number without one for equality. The values
// reach the database only as bound parameters. Queries are saved by name, and loaded again, in the
// INI file under the query's family.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/core/ini.h"
#include "runtime/data/sql.h"
#include "runtime/ui/component.h"

namespace qt1cv {

class BrowseClass;
class WindowManager;

class QueryListClass : public WindowComponent {
 public:
  QueryListClass(WindowManager& manager, BrowseClass& browse, INIClass& ini, std::string family,
                 std::string button);
  Level TakeEvent() override;

  // The query as typed, column by column (header -> text), and its condition.
  const std::map<std::string, std::string>& values() const { return values_; }
  void setValues(std::map<std::string, std::string> values);
  SqlText condition() const;
  // The dialog: false when the user cancelled it (the query stays as it was).
  bool Ask();

 private:
  struct Column {
    std::string header;
    int field;
  };
  std::vector<Column> columns() const;
  std::string saved(const std::string& name) const;
  void save(const std::string& name) const;
  void load(const std::string& name);

  WindowManager& manager_;
  BrowseClass& browse_;
  INIClass& ini_;
  std::string family_;
  std::string button_;
  std::map<std::string, std::string> values_;
};

// The condition of one column's query text on `column` (a text field when `text`); empty for a
// blank text, and for a number the text does not hold.
SqlText queryCondition(const std::string& column, bool text, const std::string& typed);

}  // namespace qt1cv
