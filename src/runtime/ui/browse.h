// The browse: one list of a window over a view (a main file, with files joined to it), paged
// through the database by key. Only the page shown is read (plus a row either side to know
// whether more exist), so opening, locating and scrolling cost the same on any size of table.
//
// Sort orders are added in the order tab 2, tab 3, ..., last tab, tab 1 last; the current tab
// of the window's sheet chooses the order (ResetSort). Ranges (equality on the first key
// components) and filters are read from the live record buffers at every refill.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/data/file_manager.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/component.h"

namespace qt1cv {

class WindowManager;
class Window;

enum class RecordStatus { Ok, Filtered, OutOfRange };

// A field of one buffer copied from a field of another (join keys, lookup codes).
struct FieldLink {
  FieldLink(Field& target, const Field& source) : target(&target), source(&source) {}
  Field* target;
  const Field* source;
};

class BrowseClass : public WindowComponent {
 public:
  BrowseClass(WindowManager& manager, std::string list, FileManager& file);
  ~BrowseClass() override;
  BrowseClass(const BrowseClass&) = delete;
  BrowseClass& operator=(const BrowseClass&) = delete;

  // ----- the view -----
  // After each row of the main file: `file` read by `key` from the row (links fill the key).
  // A missing joined record clears its buffer, or, when `inner`, leaves the row out.
  void AddJoin(FileManager& file, const Key& key, std::vector<FieldLink> links, bool inner = false);
  // DisplayColumnLookup, for every row put into the list: the master's buffer cleared, the row's
  // code copied into its key field, the master read by key without error reporting, and the
  // buffer cleared again when it is missing (its columns then show blank).
  void AddDisplayLookup(FileManager& master, const Key& key, Field& masterCode, const Field& rowCode);

  // ----- sort orders, each with its locator, ranges and filter -----
  int AddSortOrder(const Key& key);  // returns the order's number (1-based)
  // The last added order's locator: an entry on its tab, bound to the key's first free field
  // (accepting it moves the list to the first row at or after the text; the list opens on the
  // field's value when it is not blank), or a step locator (typing on the list).
  void AddEntryLocator(const std::string& entry);
  void AddStepLocator();
  // The last added order shows only rows whose `keyField` equals the limit (key components in
  // key order: the first range on the first component, and so on).
  void AddRange(Field& keyField, std::function<Value()> limit);
  void AddRange(Field& keyField, const Field& limit);
  // The last added order shows only rows for which `filter` is true (on the buffers).
  void SetFilter(std::function<bool()> filter);
  // The last added order shows only rows whose `field` (of the main file) equals `value`, read
  // at every refill. On the key component that follows the order's ranges it is one more range
  // (same rows, same order, but read by key instead of filtered); elsewhere, and on a text
  // component of a key without regard to case, it filters the rows as they are read.
  void AddEqualityFilter(Field& field, const Field& value);
  // The view's SQL condition (the SQL filter property), in every order: a boolean over the main
  // file's columns, written with its table name or bare (CNV.ESTADO, ESTADO), its values bound
  // (FNSQLFMT literals). The database applies it while paging, so only qualifying rows are read.
  // The function form is built again at every refill and may read the buffers; a refill under a
  // changed condition starts from the top. An empty condition is none, and so is one of
  // nothing but parentheses and blanks ("( )").
  void SetSqlFilter(SqlText condition);
  void SetSqlFilter(std::function<SqlText()> condition);
  // One more condition, met together with those set before.
  void AddSqlFilter(std::function<SqlText()> condition);
  // The order to use, chosen by the procedure (a range that applies only once its value is
  // known: an order with the range and one without), instead of by the current tab.
  void SetOrderChooser(std::function<int()> chooser) { orderChooser_ = std::move(chooser); }
  // Called whenever the browse switches to another sort order (a tab change).
  void OnOrderChange(std::function<void()> changed) { orderChanged_ = std::move(changed); }
  // The sheet whose tab chooses the order (default: ?CurrentTab when the window has it).
  void SetSheet(const std::string& sheet);

  // ----- columns, in list order -----
  void AddField(Binding value);
  // The field of the browse's file that column `column` (1-based) shows, or -1 (a computed value,
  // a local, a field of another file).
  int columnField(int column) const;

  // ----- an order that is no key (a header sort) -----
  // The current order's rows read in `order` instead of by its key, the database ordering and
  // comparing them while paging; its ranges still apply. The highlighted row stays highlighted.
  // An empty order goes back to the key. A change of the order number drops it.
  void SetOrder(SortSpec order);
  const SortSpec& sortOrder() const { return sorted_; }

  // ----- buttons -----
  // Enabled only when the window was opened to select; otherwise hidden, or only disabled when
  // the button is to stay in sight (`hide` false).
  void SetSelectControl(const std::string& button, bool hide = true);
  // Attached (answering their buttons, keys, double-click and popup) unless the window was
  // opened to view.
  void SetUpdateControls(const std::string& insert, const std::string& change, const std::string& remove);
  void SetUpdateProcedure(int number) { updateProcedure_ = number; }
  // Called after each run of the update procedure, whatever it answered, once the list shows
  // what it did.
  void OnUpdateDone(std::function<void()> done) { updateDone_ = std::move(done); }
  void DetachInsert() { insertAttached_ = false; }
  void DetachChange() { changeAttached_ = false; }
  void DetachDelete() { deleteAttached_ = false; }
  bool insertAttached() const { return insertAttached_; }
  bool changeAttached() const { return changeAttached_; }
  bool deleteAttached() const { return deleteAttached_; }
  const std::string& insertControl() const { return insert_; }
  const std::string& changeControl() const { return change_; }
  const std::string& deleteControl() const { return delete_; }
  const std::string& selectControl() const { return select_; }
  bool hasUpdateButtons() const { return !insert_.empty() || !change_.empty() || !delete_.empty(); }
  void RemovePopup();
  // The list offers no insert: its button disabled, its key and popup item gone (the window's
  // procedure decides when there is nothing to insert into).
  void WithdrawInsert();

  // ----- what a procedure may override -----
  // Row filter after the order's own range and filter.
  virtual RecordStatus ValidateRecord();
  // The row's cells from the column values (cells() holds them); overrides compute derived
  // values first, then call this.
  virtual void SetQueueRecord();
  // The order of the current tab: tab k from 2 uses order k-1; tab 1 and any other the last.
  virtual int ResetSort(bool force);

  // ----- state -----
  WindowManager& manager() const { return manager_; }
  Window& window() const;
  const std::string& list() const { return list_; }
  FileManager& file() const { return file_; }
  int order() const { return order_; }
  int orderCount() const;
  bool selecting() const;
  int selectedRow() const { return selected_; }  // 1-based row of the page; 0 none
  int rowCount() const;
  std::vector<std::string>& cells() { return cells_; }
  // What `field` (of the main file) holds in the highlighted row as the list read it, whatever the
  // buffer was given since (an entry bound to the field types into the buffer); none when empty.
  std::optional<Value> highlighted(const Field& field) const;

  // ----- operations -----
  void Ask(int request);   // the update procedure for the highlighted row (or a new one)
  void TakeSelect();       // the highlighted row is the answer
  void UpdateViewRecord(); // the highlighted row into the record buffers
  void Locate(const std::string& value);  // first row at or after `value` in the current order
  void Fill();             // the page from the start of the current order and range

  // WindowComponent
  Level TakeEvent() override;
  void Reset(bool force) override;
  void Update() override { UpdateViewRecord(); }
  void SetAlerts() override;

  // Steps of the window's Init (WindowManager calls them).
  void InitBrowse();   // select control, update controls, popup
  void SetupSort();    // locators' entries bound to their key fields, the first order chosen

 private:
  struct Row;
  struct Anchor;
  struct Order;
  struct Join;

  Order& current();
  std::vector<Value> rangeLimits(const Order& o) const;
  SqlText condition() const;
  bool inRange(const Order& o, const std::vector<Value>& limits) const;
  void setAnchorFields(const Order& o, const std::vector<Value>& limits, const Anchor& a);
  std::vector<Row> read(const Anchor& a, bool forward, bool inclusive, std::size_t count, bool& more);
  std::vector<Row> readSorted(const Anchor& a, bool forward, bool inclusive, std::size_t count, bool& more);
  SqlText rangeCondition(const Order& o) const;
  std::vector<int> orderFields() const;  // the fields of the current order, key or sort
  RecordStatus accept(const Order& o, const std::vector<Value>& limits);
  bool runJoins();
  Row capture() const;
  void restore(const Row& r);
  void build(std::vector<Row> rows, int selected, bool moreAbove, bool moreBelow);
  void fillAround(const Anchor& a, int wantAbove, std::int64_t selectPosition);
  void FirstFill();
  void refreshInPlace();
  Anchor anchorOf(const Row& r) const;
  Anchor anchorOfBuffer() const;
  void pageDown();
  void pageUp();
  void rowDown();
  void rowUp();
  void moved();
  void press(const std::string& button, const std::function<void()>& action);
  bool handleKey(int key);
  std::size_t pageSize() const;

  WindowManager& manager_;
  std::string list_;
  FileManager& file_;
  std::vector<Order> orders_;
  std::vector<Join> joins_;
  std::vector<Join> lookups_;
  std::vector<Binding> columns_;
  std::vector<std::optional<Picture>> pictures_;
  std::vector<std::string> cells_;
  std::vector<Row> page_;
  std::vector<Value> lastLimits_;
  SortSpec sorted_;
  std::function<void()> orderChanged_;
  std::function<void()> updateDone_;
  std::function<int()> orderChooser_;
  std::function<SqlText()> sqlFilter_;
  SqlText lastCondition_;
  int selected_ = 0;
  bool filled_ = false;
  bool viewRead_ = false;  // the last page built read the highlighted row into the buffers
  bool moreAbove_ = false;
  bool moreBelow_ = false;
  int order_ = 0;
  std::string sheet_;
  std::string select_, insert_, change_, delete_;
  bool hideSelect_ = true;
  bool insertAttached_ = false, changeAttached_ = false, deleteAttached_ = false;
  int updateProcedure_ = 1;
};

// A condition on the columns of another file, for SetSqlFilter: " EXISTS (SELECT 1 FROM OTHER WHERE
// OTHER.A = MAIN.B AND ... AND (condition))", where each link's target is a field of the other
// file and its source the main file's field it joins on (a comparison on a joined column).
SqlText sqlExists(const std::vector<FieldLink>& links, const SqlText& condition);

// DisplayColumnLookup of one row: `master` cleared, `code` set from `value`, the master read by
// `key` without error reporting, and cleared again when it is missing (it then shows blank).
void DisplayColumnLookup(FileManager& master, const Key& key, Field& code, const Field& value);
// The same for a code held as text; true when the master was found.
bool DisplayColumnLookup(FileManager& master, const Key& key, Field& code, const std::string& value);

// The buttons of a browse over one list with update buttons, in window order: "&Seleccionar"
// (?Select:2), "&Insertar" (?Insert:3), "&Cambiar" (?Change:3), "&Borrar" (?Delete:3), "Salir"
// (?Close) and "Ayuda" (?Help).
void addBrowseButtons(Window& window);
// "&Insertar", "&Cambiar" and "&Borrar" as `insert`, `change` and `remove`, in `parent` when given.
void addUpdateButtons(Window& window, const std::string& parent = {}, const std::string& insert = "?Insert:3",
                      const std::string& change = "?Change:3", const std::string& remove = "?Delete:3");
// "Salir" (?Close) and "Ayuda" (?Help).
void addCloseAndHelp(Window& window);

// BrowseButtonRights, with the window's own rights copy.
namespace BrowseButtonRights {
// Right after the window opens: with RightsSum not 0 each update button shows only with its
// flag; the window alerts the left-button double-click.
void AfterOpen(WindowManager& manager, BrowseClass& browse);
// At the end of Init: actions without their flag detached (RightsSum not 0), the popup menu
// removed when a button is hidden or a flag is 0, and the action of every hidden button detached.
// In a window with several lists a hidden update button of any of them counts for each.
void AtEnd(WindowManager& manager, BrowseClass& browse);
}  // namespace BrowseButtonRights

}  // namespace qt1cv
