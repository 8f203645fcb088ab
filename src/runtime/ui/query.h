// QueryListClass: the query by example of a browse. Its button opens the dialog "Buscar", one
// entry per column that shows a field of the browse's file; what the user types there restricts
// the list: a leading "=", "<>", "<", "<=", ">" or ">=" compares, a text without one asks for the
// columns that contain it (without regard to case, each character as typed, "%" and "_" included),
// a number without one for equality. A number is plain decimal notation that the column's field can
// hold ("-12.50"); "Aceptar" refuses anything else, and text that is not well-formed or holds a
// character no row can hold, with a message, and the dialog stays open as typed. The values reach
// the database only as bound parameters. Queries are saved by name, and loaded again, in the INI
// file under the query's family.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/core/ini.h"
#include "runtime/data/layout.h"
#include "runtime/data/sql.h"
#include "runtime/ui/component.h"

namespace qt1cv {

class BrowseClass;
class Window;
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
  bool acceptable(Window& w, const std::vector<Column>& cols, const std::vector<std::string>& typed) const;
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

// The condition of one column's query text on `column`, which holds `field`; empty for a blank
// text, and for one queryRefusal refuses.
SqlText queryCondition(const std::string& column, const FieldDesc& field, const std::string& typed);
// Why the query text `typed` cannot be asked of the column headed `header`, which holds `field`,
// as the message to show; blank when it can.
std::string queryRefusal(const std::string& header, const FieldDesc& field, const std::string& typed);

}  // namespace qt1cv
