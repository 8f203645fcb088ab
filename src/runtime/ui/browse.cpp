/*
 * Reads one page of rows at a time from a file, in key order or in a chosen sort, and keeps it as
 * row images together with the text shown in the list. TakeEvent turns list, button, tab and key
 * events into moves or actions; those end in fillAround or build, which replace the page, the
 * highlight and the scroll flags together. The read helpers work through the file's shared record
 * buffer, so a build finishes by fetching the highlighted row back into it. Orders, ranges and
 * filters are declared first, then InitBrowse and SetupSort run before the first fill.
 */
#include "runtime/ui/browse.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "runtime/core/text.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

// One row of the page: where it lives, and the images of the main and joined buffers as it was
// read (its values in the current order are read from the image when a read starts at the row).
struct BrowseClass::Row {
  // Empty after capture(); build() fills it once the row's lookups have run.
  std::vector<std::string> cells;
  // The file position identifies the row when the highlight is looked for after a new read and
  // when it is fetched again.
  std::int64_t position = 0;
  std::vector<unsigned char> image;
  std::vector<std::vector<unsigned char>> joinImages;
};

// Where a read starts: the first or last row of the range, or key values (with the position
// that breaks ties between equal key values; 0 when only the values count).
struct BrowseClass::Anchor {
  // Start and End carry no values. With Values, the list follows the fields of the order in use
  // and may be shorter than it: a locate gives the leading fields, a row gives the whole set.
  enum class Kind { Start, End, Values } kind = Kind::Start;
  std::vector<Value> values;
  std::int64_t position = 0;
};

// One way to list the file: a key, limits that fix its leading components, and tests made row by
// row. The Add calls for ranges, locators and filters write to the order declared last.
struct BrowseClass::Order {
  struct Range {
    int field;
    // Called anew for each fill, so the range follows the current value of whatever it reads.
    std::function<Value()> limit;
  };
  enum class Locator { None, Entry, Step };
  const Key* key = nullptr;
  std::vector<Range> ranges;
  std::function<bool()> filter;
  // The pointer is followed at each row, so the field compared with must outlive the browse.
  std::vector<std::pair<int, const Field*>> equalities;  // fields that must equal a value
  Locator locator = Locator::None;
  std::string entry;
  int locatorField = -1;  // the key field the entry locator is bound to
};

// A file read through links from the current row. joins_ and lookups_ share this shape: joins run
// while rows are being accepted, lookups only while the page is formatted. File and key are kept
// as pointers and must outlive the browse.
struct BrowseClass::Join {
  FileManager* file;
  const Key* key;
  std::vector<FieldLink> links;
  bool inner;
};

namespace {

// Lowest or highest value a key component can hold: the ends of a range in key order.
void setExtreme(Record& r, int field, bool highest) {
  const FieldDesc& f = r.layout().fields[static_cast<std::size_t>(field)];
  switch (f.type) {
    case FieldType::CString:
    case FieldType::String: {
      // All 0xFF bytes: the record's highest text (see Record::value).
      r.setText(field, highest ? std::string(static_cast<std::size_t>(f.size), '\xFF') : std::string());
      return;
    }
    case FieldType::Byte: r.setInteger(field, highest ? 255 : 0); return;
    case FieldType::Short: r.setInteger(field, highest ? 32767 : -32768); return;
    // -DBL_MAX is the lowest finite double; DBL_MIN would be the smallest positive normal one.
    case FieldType::Real: r.setReal(field, highest ? DBL_MAX : -DBL_MAX); return;
    case FieldType::Decimal: {
      // With precision 4 the loop gives 10000, so the ends are 9999 and -9999 units at the field's
      // scale. The power stops at 18 because 10 to the 19th does not fit in 64 signed bits.
      std::int64_t units = 1;
      for (int i = 0; i < std::min(f.precision, 18); ++i) units *= 10;
      r.setDecimal(field, Decimal(highest ? units - 1 : 1 - units, f.scale));
      return;
    }
    case FieldType::Reserved: return;
    default: r.setInteger(field, highest ? INT32_MAX : INT32_MIN); return;
  }
}

// With noCase, two texts compare in upper case; other pairs, a text with a number included, fall
// through to the exact comparison.
bool sameValue(const Value& a, const Value& b, bool noCase) {
  if (noCase) {
    auto* x = std::get_if<std::string>(&a);
    auto* y = std::get_if<std::string>(&b);
    if (x && y) return upper(*x) == upper(*y);
  }
  return a == b;
}

}  // namespace

BrowseClass::BrowseClass(WindowManager& manager, std::string list, FileManager& file)
    : manager_(manager), list_(std::move(list)), file_(file) {
  manager_.addBrowse(*this);
}

// Defined here because Row, Order and Join are complete types only in this file, and destroying
// the vectors that hold them needs that.
BrowseClass::~BrowseClass() = default;

Window& BrowseClass::window() const { return manager_.window(); }

int BrowseClass::orderCount() const { return static_cast<int>(orders_.size()); }
int BrowseClass::rowCount() const { return static_cast<int>(page_.size()); }

std::optional<Value> BrowseClass::highlighted(const Field& field) const {
  // selected_ counts from 1 and is 0 while the page is empty, hence the minus one wherever it
  // indexes page_.
  if (page_.empty() || selected_ < 1) return std::nullopt;
  if (&field.record() != &file_.buffer()) throw std::logic_error("a highlighted value of " + list_ + " from another file");
  // The image is decoded in a scratch record, so asking for a highlighted value leaves the file's
  // buffer as it was.
  Record row(file_.buffer().layout());
  row.setImage(page_[static_cast<std::size_t>(selected_) - 1].image);
  return row.value(field.index());
}

bool BrowseClass::selecting() const { return manager_.request() == SelectRecord; }

// ----- declarations -----

void BrowseClass::AddJoin(FileManager& file, const Key& key, std::vector<FieldLink> links, bool inner) {
  joins_.push_back({&file, &key, std::move(links), inner});
}

void BrowseClass::AddDisplayLookup(FileManager& master, const Key& key, Field& masterCode, const Field& rowCode) {
  // The one link put here is what build() takes with links.front(); inner is false, and a missing
  // master does not drop the row.
  lookups_.push_back({&master, &key, {FieldLink(masterCode, rowCode)}, false});
}

// Returns the order's number, counting from 1 as order_ does. The key must belong to the browse's
// own file, because its field numbers index that file's buffer.
int BrowseClass::AddSortOrder(const Key& key) {
  if (&key.record() != &file_.buffer()) throw std::logic_error("sort order on a key of another file");
  Order o;
  o.key = &key;
  orders_.push_back(std::move(o));
  return orderCount();
}

BrowseClass::Order& BrowseClass::current() {
  if (orders_.empty()) throw std::logic_error("browse " + list_ + " has no sort order");
  // An order_ outside the declared numbers is brought to the nearest one; the test above ensures
  // that there is at least one to clamp to.
  return orders_[static_cast<std::size_t>(std::clamp(order_, 1, orderCount())) - 1];
}

void BrowseClass::AddEntryLocator(const std::string& entry) {
  // With no order declared, size() - 1 wraps to a huge index and at() throws std::out_of_range.
  // The other calls that add to the last order rely on the same check.
  Order& o = orders_.at(orders_.size() - 1);
  o.locator = Order::Locator::Entry;
  o.entry = entry;
}

void BrowseClass::AddStepLocator() { orders_.at(orders_.size() - 1).locator = Order::Locator::Step; }

void BrowseClass::AddRange(Field& keyField, std::function<Value()> limit) {
  Order& o = orders_.at(orders_.size() - 1);
  const auto& fields = o.key->desc().fields;
  // Ranges must fix the key's components from the first on, without a gap: for a key on fields 4
  // and 7, the first range has to be on 4 and the second on 7. Only then do the rows in range lie
  // together in key order, which lets read() stop at the first one outside.
  if (&keyField.record() != &file_.buffer() || o.ranges.size() >= fields.size() ||
      fields[o.ranges.size()] != keyField.index())
    throw std::logic_error("a range of " + list_ + " must be on the next component of its key");
  o.ranges.push_back({keyField.index(), std::move(limit)});
}

void BrowseClass::AddRange(Field& keyField, const Field& limit) {
  const Field* source = &limit;
  // Captures the field's address and reads its value at each call, so the field must outlive the
  // browse and may change between fills.
  AddRange(keyField, [source] { return source->record().value(source->index()); });
}

void BrowseClass::SetFilter(std::function<bool()> filter) { orders_.at(orders_.size() - 1).filter = std::move(filter); }

// Becomes a range where it can, since a range bounds the read while an equality is tested on each
// row read. Because it may take the next key component, its place among the AddRange calls
// matters.
void BrowseClass::AddEqualityFilter(Field& field, const Field& value) {
  Order& o = orders_.at(orders_.size() - 1);
  if (&field.record() != &file_.buffer()) throw std::logic_error("an equality filter of " + list_ + " on another file");
  const KeyDesc& key = o.key->desc();
  bool nextComponent = o.ranges.size() < key.fields.size() && key.fields[o.ranges.size()] == field.index();
  // On a key without regard to case, a range would also accept text that differs in case. The
  // equality has to stay exact, so a text field of such a key is tested row by row.
  bool sameComparison = !key.noCase || !file_.buffer().isTextField(field.index());
  if (nextComponent && sameComparison) return AddRange(field, value);
  o.equalities.emplace_back(field.index(), &value);
}

void BrowseClass::SetSqlFilter(SqlText condition) {
  SetSqlFilter([condition = std::move(condition)] { return condition; });
}

void BrowseClass::SetSqlFilter(std::function<SqlText()> condition) { sqlFilter_ = std::move(condition); }

void BrowseClass::AddSqlFilter(std::function<SqlText()> condition) {
  if (!sqlFilter_) return SetSqlFilter(std::move(condition));
  // The old function is moved into the new one before the member is overwritten, so calls can be
  // chained. Both run again whenever the condition is asked for.
  sqlFilter_ = [before = std::move(sqlFilter_), added = std::move(condition)] {
    SqlText a = before(), b = added();
    if (a.empty() || b.empty()) return a.empty() ? b : a;
    // The parentheses keep an OR inside its own part: "X = 1 OR X = 2" with "Y = 3" gives "(X = 1
    // OR X = 2) AND (Y = 3)".
    return SqlText("(") + a + ") AND (" + b + ")";
  };
}

// A condition that names nothing ("( )": only parentheses and blanks) filters nothing.
SqlText BrowseClass::condition() const {
  SqlText c = sqlFilter_ ? sqlFilter_() : SqlText();
  std::string text = c.text();
  return text.find_first_not_of(" ()") == std::string::npos ? SqlText() : c;
}

void BrowseClass::SetSheet(const std::string& sheet) { sheet_ = sheet; }

void BrowseClass::AddField(Binding value) { columns_.push_back(std::move(value)); }

// Columns count from 1. The result is -1 for a number outside the list and for a column whose
// record is not the browse's main buffer.
int BrowseClass::columnField(int column) const {
  if (column < 1 || column > static_cast<int>(columns_.size())) return -1;
  int field = -1;
  // record() hands the field's index back through its argument; the comparison completes before
  // field is read.
  return columns_[static_cast<std::size_t>(column) - 1].record(field) == &file_.buffer() ? field : -1;
}

// The fields that place a row in the order in use: the parts of the sort when one is set, the
// key's components otherwise. Without a sort, order_ must already be a valid number, as SetupSort
// leaves it.
std::vector<int> BrowseClass::orderFields() const {
  if (sorted_.empty()) return orders_[static_cast<std::size_t>(order_) - 1].key->desc().fields;
  std::vector<int> fields;
  for (const SortPart& p : sorted_) fields.push_back(p.field);
  return fields;
}

// The filter and the range limits as one SQL condition, for reads that do not follow the key. It
// uses lastLimits_ and lastCondition_, which fillAround must have set before.
SqlText BrowseClass::rangeCondition(const Order& o) const {
  SqlText out = lastCondition_;
  const FileLayout& layout = file_.buffer().layout();
  for (std::size_t i = 0; i < o.ranges.size() && i < lastLimits_.size(); ++i) {
    int field = o.ranges[i].field;
    SqlText value = SqlText::literal(valueToText(lastLimits_[i]));
    // The limit is written as text, so for a field that is not text it is cast and the database
    // compares numbers. With filter F and one such limit the result has the form (F) AND NAME =
    // CAST(limit AS NUMERIC).
    if (!file_.buffer().isTextField(field)) value = SqlText("CAST(") + value + " AS NUMERIC)";
    SqlText equal = SqlText(layout.fields[static_cast<std::size_t>(field)].name) + " = " + value;
    out = out.empty() ? equal : SqlText("(") + out + ") AND " + equal;
  }
  return out;
}

void BrowseClass::SetSelectControl(const std::string& button, bool hide) {
  select_ = button;
  hideSelect_ = hide;
}

void BrowseClass::SetUpdateControls(const std::string& insert, const std::string& change, const std::string& remove) {
  insert_ = insert;
  change_ = change;
  delete_ = remove;
}

void BrowseClass::RemovePopup() { window().setPopup(list_, {}); }

void BrowseClass::WithdrawInsert() {
  // Cleared even when there is no button: handleKey and TakeEvent look at this flag, so the Insert
  // key stops working too.
  insertAttached_ = false;
  if (insert_.empty()) return;
  Window& w = window();
  w.disable(insert_);
  std::vector<PopupItem> popup = w.popup(list_);
  int button = w.id(insert_);
  // Items are matched by control number, not by caption, so the rest of the menu stays as it is.
  popup.erase(std::remove_if(popup.begin(), popup.end(), [&](const PopupItem& i) { return i.control == button; }),
              popup.end());
  w.setPopup(list_, std::move(popup));
}

// ----- Init steps -----

void BrowseClass::InitBrowse() {
  Window& w = window();
  if (sheet_.empty() && w.has("?CurrentTab")) sheet_ = "?CurrentTab";
  if (!select_.empty() && !selecting()) {
    if (hideSelect_) w.hide(select_);
    else w.disable(select_);
  }
  // One entry per list column, kept in step by position; a column without a picture gets an empty
  // entry so that the later ones do not shift.
  pictures_.clear();
  for (const auto& c : w.columns(list_))
    pictures_.push_back(c.picture.empty() ? std::nullopt : std::optional<Picture>(Picture::parse(c.picture)));
  // When the window was called to view, none of the update actions is attached, whether by button,
  // key or menu.
  bool attach = manager_.request() != ViewRecord;
  insertAttached_ = attach && !insert_.empty();
  changeAttached_ = attach && !change_.empty();
  deleteAttached_ = attach && !delete_.empty();
  std::vector<PopupItem> popup;
  auto item = [&](const std::string& button, bool on) {
    if (on && !button.empty()) popup.push_back({w.text(button), w.id(button)});
  };
  item(select_, selecting());
  item(insert_, insertAttached_);
  item(change_, changeAttached_);
  item(delete_, deleteAttached_);
  w.setPopup(list_, std::move(popup));
}

// Binds the entry locators and picks the first order, so orders and their ranges must be declared
// by now.
void BrowseClass::SetupSort() {
  Window& w = window();
  for (auto& o : orders_) {
    if (o.locator != Order::Locator::Entry) continue;
    const auto& fields = o.key->desc().fields;
    // The locator works on the first component that no range fixes: on a key of fields 4, 7 and 9
    // with one range, that is 7. When ranges cover the whole key, the last component is taken so
    // that the index stays valid.
    o.locatorField = fields[std::min(o.ranges.size(), fields.size() - 1)];
    w.bind(o.entry, Binding::field(file_.buffer(), o.locatorField));
  }
  int tab = sheet_.empty() ? 1 : w.value(sheet_);
  int n = orderCount();
  // The last order belongs to the first tab, and the others follow from the second tab. With three
  // orders, tab 1 gives order 3, tab 2 gives order 1 and tab 3 gives order 2; a tab beyond the
  // count gives the last order as well.
  order_ = tab >= 2 && tab <= n ? tab - 1 : n;
}

void BrowseClass::SetAlerts() {
  Window& w = window();
  // These are the keys that handleKey answers; a new case there needs its key alerted here.
  for (int key : {KeyCode::MouseLeft2, KeyCode::Insert, KeyCode::Delete, KeyCode::CtrlEnter}) w.alert(list_, key);
}

// ----- reading -----

std::size_t BrowseClass::pageSize() const { return static_cast<std::size_t>(std::max(1, window().pageSize(list_))); }

std::vector<Value> BrowseClass::rangeLimits(const Order& o) const {
  std::vector<Value> raw;
  // The limits are all evaluated before the first write below, because a limit function may read
  // this same buffer. The call leaves the range fields of the buffer changed, which is why
  // fillAround saves the image first.
  for (const auto& r : o.ranges) raw.push_back(r.limit());
  // Written into the key fields and read back, so that they compare as the fields hold them.
  Record& rec = file_.buffer();
  std::vector<Value> out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    rec.setValue(o.ranges[i].field, raw[i]);
    out.push_back(rec.value(o.ranges[i].field));
  }
  return out;
}

// A range is an equality on the leading components, compared as the key compares them: without
// regard to case when the key has none.
bool BrowseClass::inRange(const Order& o, const std::vector<Value>& limits) const {
  const Record& rec = file_.buffer();
  for (std::size_t i = 0; i < limits.size(); ++i)
    if (!sameValue(rec.value(o.ranges[i].field), limits[i], o.key->desc().noCase)) return false;
  return true;
}

// Limits win over anchor values, and what is left goes to an extreme. On a three-part key with
// limit 5, End gives 5, highest, highest; locating "M" gives 5, "M", lowest, the point just before
// the rows for "M".
void BrowseClass::setAnchorFields(const Order& o, const std::vector<Value>& limits, const Anchor& a) {
  Record& rec = file_.buffer();
  const auto& fields = o.key->desc().fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i < limits.size()) rec.setValue(fields[i], limits[i]);
    else if (a.kind == Anchor::Kind::Values && i < a.values.size()) rec.setValue(fields[i], a.values[i]);
    else setExtreme(rec, fields[i], a.kind == Anchor::Kind::End);
  }
}

bool BrowseClass::runJoins() {
  // Joins run in the order declared, so a later one can link from a record that an earlier one has
  // just read.
  for (auto& j : joins_) {
    Record& rec = j.file->buffer();
    rec.clear();
    for (auto& l : j.links) l.target->assign(*l.source);
    if (j.file->tryFetch(*j.key) != Level::Benign) {
      // Takes out the link values written for the search, so a missing row shows as blank. An
      // inner join then rejects the main row and the joins after it are not run.
      rec.clear();
      if (j.inner) return false;
    }
  }
  return true;
}

// The tests go from cheap to costly. The range comes first because its result can end a read;
// equalities need no other file; joins must run before the filter, which may look at joined
// fields; ValidateRecord has the last word.
RecordStatus BrowseClass::accept(const Order& o, const std::vector<Value>& limits) {
  if (!inRange(o, limits)) return RecordStatus::OutOfRange;
  const Record& rec = file_.buffer();
  for (const auto& [field, value] : o.equalities)
    if (rec.value(field) != value->record().value(value->index())) return RecordStatus::Filtered;
  if (!runJoins()) return RecordStatus::Filtered;
  if (o.filter && !o.filter()) return RecordStatus::Filtered;
  return ValidateRecord();
}

RecordStatus BrowseClass::ValidateRecord() { return RecordStatus::Ok; }

// Takes the buffers as accept() left them, so it must be called before the next row is read.
BrowseClass::Row BrowseClass::capture() const {
  Row r;
  r.position = file_.position();
  r.image = file_.buffer().image();
  for (const auto& j : joins_) r.joinImages.push_back(j.file->buffer().image());
  return r;
}

// Puts back images without moving the file: afterwards file_.position() need not be that of r.
// Lookup buffers are not part of a row and are read again by build().
void BrowseClass::restore(const Row& r) {
  file_.buffer().setImage(r.image);
  for (std::size_t i = 0; i < joins_.size() && i < r.joinImages.size(); ++i) joins_[i].file->buffer().setImage(r.joinImages[i]);
}

// Returns up to count accepted rows in reading order, so a backward read gives the nearest row
// first and callers reverse it. more tells whether one further accepted row exists. lastLimits_
// and lastCondition_ must be set.
std::vector<BrowseClass::Row> BrowseClass::read(const Anchor& a, bool forward, bool inclusive, std::size_t count,
                                                bool& more) {
  more = false;
  std::vector<Row> out;
  // Nothing lies before the start or after the end, so these reads return without touching the
  // file.
  if ((a.kind == Anchor::Kind::Start && !forward) || (a.kind == Anchor::Kind::End && forward)) return out;
  if (!sorted_.empty()) return readSorted(a, forward, inclusive, count, more);
  Order& o = current();
  const std::vector<Value>& limits = lastLimits_;
  bool noCase = o.key->desc().noCase;
  // Start and End share this call; whether next() or previous() follows decides from which side
  // the rows come. With a range the key fields have to be set instead, so that the read starts at
  // the range's edge.
  if (o.ranges.empty() && a.kind != Anchor::Kind::Values) {
    file_.setStart(*o.key, lastCondition_);
  } else {
    setAnchorFields(o, limits, a);
    file_.setFrom(*o.key, lastCondition_);
  }
  // The rows of the page, one to know whether more follow, and the anchor row itself when the
  // read starts on it and passes it by.
  file_.expectRows(count + 1 + (a.kind == Anchor::Kind::Values && !inclusive ? 1 : 0));
  const auto& fields = o.key->desc().fields;
  // In key order the rows to pass by come first: once one is not, no row after it is. (A key
  // without regard to case compares here as the database may not sort: every row is compared.)
  bool passing = a.kind == Anchor::Kind::Values;
  while ((forward ? file_.next() : file_.previous()) == Level::Benign) {
    if (passing) {
      bool same = true;
      for (std::size_t i = 0; i < a.values.size() && same; ++i)
        same = sameValue(file_.buffer().value(fields[i]), a.values[i], noCase);
      std::int64_t pos = file_.position();
      // Positions break ties between equal keys. With the anchor at 12 and equal rows at 10, 12
      // and 15, an exclusive forward read passes 10 and 12 and takes 15, while an inclusive one
      // takes 12 too; backward and exclusive, 15 and 12 are passed and 10 is taken. Position 0
      // stands for no row: an exclusive read then passes the whole group of equal values.
      bool before = a.position == 0 ? !inclusive && same
                                    : same && (forward ? (inclusive ? pos < a.position : pos <= a.position)
                                                       : (inclusive ? pos > a.position : pos >= a.position));
      if (before) continue;
      passing = noCase;
    }
    RecordStatus s = accept(o, limits);
    // In key order the rows in range lie together, so the first one outside ends the read. A
    // filtered row says nothing about those after it and is merely skipped.
    if (s == RecordStatus::OutOfRange) break;
    if (s == RecordStatus::Filtered) continue;
    // The page is full and yet another row was accepted: it is not kept, but shows that there is
    // more.
    if (out.size() == count) {
      more = true;
      break;
    }
    if (out.empty()) out.reserve(count);  // the rows taken are moved once, not at each growth
    out.push_back(capture());
  }
  return out;
}

// The database places the read: the rows from the start or the end, from a located value of the
// first part, or around a row (its values and position); nothing is compared here.
std::vector<BrowseClass::Row> BrowseClass::readSorted(const Anchor& a, bool forward, bool inclusive,
                                                      std::size_t count, bool& more) {
  Order& o = current();
  SqlText condition = rangeCondition(o);
  Record& rec = file_.buffer();
  // Written to the buffer first, because setFrom is told how many parts count but not their
  // values.
  for (std::size_t i = 0; a.kind == Anchor::Kind::Values && i < a.values.size() && i < sorted_.size(); ++i)
    rec.setValue(sorted_[i].field, a.values[i]);
  if (a.kind != Anchor::Kind::Values) file_.setStart(sorted_, condition);
  else if (a.position != 0) file_.setAt(sorted_, a.position, inclusive, condition);
  else file_.setFrom(sorted_, a.values.size(), condition);
  file_.expectRows(count + 1);
  std::vector<Row> out;
  while ((forward ? file_.next() : file_.previous()) == Level::Benign) {
    RecordStatus s = accept(o, lastLimits_);
    // A row out of range is skipped, not taken as the end: the sort does not follow the key, so
    // rows in range may still come.
    if (s != RecordStatus::Ok) continue;
    if (out.size() == count) {
      more = true;
      break;
    }
    if (out.empty()) out.reserve(count);  // the rows taken are moved once, not at each growth
    out.push_back(capture());
  }
  return out;
}

void BrowseClass::SetOrder(SortSpec order) {
  // An empty sort goes back to the order of the key. Setting the sort already in use does nothing.
  if (orders_.empty() || order == sorted_) return;
  if (page_.empty()) {
    sorted_ = std::move(order);
    return Fill();
  }
  // The highlighted row stays highlighted in the new order.
  const Row r = page_[static_cast<std::size_t>(selected_) - 1];
  restore(r);
  sorted_ = std::move(order);
  // Taken after sorted_ has changed, because the anchor's values follow the fields of the new
  // order. The position is then set from the row, since restore() moved only the image.
  Anchor a = anchorOfBuffer();
  a.position = r.position;
  fillAround(a, selected_ - 1, r.position);
}

// ----- the page -----

void BrowseClass::SetQueueRecord() {
  for (std::size_t i = 0; i < columns_.size() && i < cells_.size(); ++i)
    cells_[i] = columns_[i].format(i < pictures_.size() && pictures_[i] ? &*pictures_[i] : nullptr);
}

// Makes the given rows the page: formats them, keeps them, and sends them to the window with the
// highlight. Formatting goes through the shared buffers, which end up on the last row, so
// UpdateViewRecord then brings back the highlighted one.
void BrowseClass::build(std::vector<Row> rows, int selected, bool moreAbove, bool moreBelow) {
  std::vector<std::vector<std::string>> shown;
  for (auto& r : rows) {
    restore(r);
    for (auto& l : lookups_) DisplayColumnLookup(*l.file, *l.key, *l.links.front().target, *l.links.front().source);
    cells_.assign(std::max(columns_.size(), pictures_.size()), std::string());
    SetQueueRecord();
    r.cells = cells_;
    shown.push_back(r.cells);
  }
  page_ = std::move(rows);
  // 0 goes with an empty page; otherwise the highlight is kept on a row that exists.
  selected_ = page_.empty() ? 0 : std::clamp(selected, 1, rowCount());
  moreAbove_ = moreAbove;
  moreBelow_ = moreBelow;
  window().setPage(list_, std::move(shown), selected_, moreAbove_, moreBelow_);
  UpdateViewRecord();
  // Tells moved() that the highlighted row is in the buffers already, saving a second read within
  // the same event.
  viewRead_ = true;
}

// Reads a page from the anchor down, with wantAbove rows over it where they exist, and highlights
// the row at selectPosition, or the anchor's place when that is 0 or not found.
void BrowseClass::fillAround(const Anchor& a, int wantAbove, std::int64_t selectPosition) {
  filled_ = true;
  // Saved before rangeLimits writes into the buffer. If no row turns up, the image is put back at
  // the end, since build() then has no row to load.
  std::vector<unsigned char> saved = file_.buffer().image();
  lastLimits_ = rangeLimits(current());
  lastCondition_ = condition();
  std::size_t n = pageSize();
  bool moreBelow = false, moreAbove = false;
  std::vector<Row> below = read(a, true, true, n, moreBelow);
  // Rows before the anchor are read only when the page needs them; otherwise, below a row
  // that is not the start of the range, rows may exist above.
  std::size_t needAbove = std::max(static_cast<std::size_t>(std::max(0, wantAbove)), n - std::min(n, below.size()));
  std::vector<Row> above;
  if (needAbove > 0) above = read(a, false, false, needAbove, moreAbove);
  else moreAbove = a.kind != Anchor::Kind::Start;
  std::size_t nAbove = std::min(above.size(), needAbove);
  std::size_t nBelow = std::min(below.size(), n - nAbove);
  std::vector<Row> rows;
  // above was read backward, nearest row first, so it is added from its far end to come out in
  // list order.
  for (std::size_t i = nAbove; i-- > 0;) rows.push_back(std::move(above[i]));
  for (std::size_t i = 0; i < nBelow; ++i) rows.push_back(std::move(below[i]));
  // The first row at or after the anchor gets the highlight; when nothing lies there, the last row
  // does. That is how an End anchor opens on the last row.
  int selected = nBelow > 0 ? static_cast<int>(nAbove) + 1 : static_cast<int>(nAbove);
  for (std::size_t i = 0; selectPosition && i < rows.size(); ++i)
    if (rows[i].position == selectPosition) selected = static_cast<int>(i) + 1;
  build(std::move(rows), selected, moreAbove || above.size() > nAbove, moreBelow || below.size() > nBelow);
  if (page_.empty()) file_.buffer().setImage(saved);
}

void BrowseClass::Fill() {
  if (orders_.empty()) return;
  fillAround(Anchor{}, 0, 0);
}

// Unless filled before, the list opens where its locator's key field points: a lookup called
// with a code in the buffer opens on that code.
void BrowseClass::FirstFill() {
  const Order& o = current();
  if (o.locator == Order::Locator::Entry && !isBlank(file_.buffer().text(o.locatorField)))
    return Locate(file_.buffer().text(o.locatorField));
  Fill();
}

// Decodes the row in a scratch record, so the buffers keep what they hold.
BrowseClass::Anchor BrowseClass::anchorOf(const Row& r) const {
  Anchor a;
  a.kind = Anchor::Kind::Values;
  Record row(file_.buffer().layout());
  row.setImage(r.image);
  for (int f : orderFields()) a.values.push_back(row.value(f));
  a.position = r.position;
  return a;
}

// Uses the file's present position. After restore() that may belong to another row, so such
// callers overwrite it.
BrowseClass::Anchor BrowseClass::anchorOfBuffer() const {
  Anchor a;
  a.kind = Anchor::Kind::Values;
  for (int f : orderFields()) a.values.push_back(file_.buffer().value(f));
  a.position = file_.position();
  return a;
}

void BrowseClass::refreshInPlace() {
  if (page_.empty()) return Fill();
  std::int64_t highlighted = page_[static_cast<std::size_t>(selected_) - 1].position;
  int keep = selected_;
  // Reading from the former top row keeps the page in place. It also works when that row is gone,
  // because its key values and position still mark the spot.
  fillAround(anchorOf(page_.front()), 0, highlighted);
  // The highlighted row is no longer on the page, so the highlight stays on the same line number,
  // or on the last line if the page became shorter.
  if (!page_.empty() && page_[static_cast<std::size_t>(selected_) - 1].position != highlighted) {
    selected_ = std::clamp(keep, 1, rowCount());
    window().setSelectedRow(list_, selected_);
    UpdateViewRecord();
  }
}

// Opens the list at the first row whose leading free field is at or after value, within the range.
// If nothing follows, the page shows the last rows before that point. The text goes through the
// field and is read back, so it compares in the field's own form.
void BrowseClass::Locate(const std::string& value) {
  if (orders_.empty()) return;
  if (!sorted_.empty()) {
    Record& rec = file_.buffer();
    rec.setText(sorted_.front().field, value);
    Anchor a;
    a.kind = Anchor::Kind::Values;
    a.values.push_back(rec.value(sorted_.front().field));
    return fillAround(a, 0, 0);
  }
  Order& o = current();
  const auto& fields = o.key->desc().fields;
  // Ranges fix the whole key, leaving no component to search on.
  if (o.ranges.size() >= fields.size()) return Fill();
  Anchor a;
  a.kind = Anchor::Kind::Values;
  // The anchor's values run from the first key component, so the limits have to come before the
  // located one.
  a.values = rangeLimits(o);
  Record& rec = file_.buffer();
  int free = fields[o.ranges.size()];
  rec.setText(free, value);
  a.values.push_back(rec.value(free));
  fillAround(a, 0, 0);
}

// Forced or not, the page is read again (it is one page): a new range starts from its top, the
// same range keeps its place and its highlighted row.
void BrowseClass::Reset(bool) {
  if (orders_.empty()) return;
  if (!filled_) return FirstFill();
  if (orderChooser_) {
    // The procedure chose another order: its rows from the start, as for a changed condition.
    int chosen = std::clamp(orderChooser_(), 1, orderCount());
    if (chosen != order_) {
      sorted_.clear();
      // Runs while order_ still holds the old number; ResetSort keeps the same sequence.
      if (orderChanged_) orderChanged_();
      order_ = chosen;
      return Fill();
    }
  }
  // Limits and condition are worked out afresh and compared with those of the last fill: a
  // difference means that the page belongs to another range.
  if (page_.empty() || rangeLimits(current()) != lastLimits_ || condition().text() != lastCondition_.text()) return Fill();
  refreshInPlace();
}

// Loads the highlighted row afresh from the file, joins included. If it can no longer be read, the
// images taken with the page stand in, so the buffers still match what the list shows.
void BrowseClass::UpdateViewRecord() {
  if (page_.empty() || selected_ < 1) return;
  const Row& r = page_[static_cast<std::size_t>(selected_) - 1];
  if (file_.reget(r.position) != Level::Benign) {
    restore(r);
    return;
  }
  runJoins();
}

// Picks the order from the tab as SetupSort does, unless a chooser is set, which then decides. A
// change of order drops the sort set by SetOrder. Returns the number of the order in use.
int BrowseClass::ResetSort(bool force) {
  int tab = sheet_.empty() ? 1 : window().value(sheet_);
  int n = orderCount();
  int wanted = tab >= 2 && tab <= n ? tab - 1 : n;
  if (orderChooser_) wanted = std::clamp(orderChooser_(), 1, n);
  if (wanted == order_) {
    if (force) refreshInPlace();
    return order_;
  }
  sorted_.clear();
  if (orderChanged_) orderChanged_();
  if (page_.empty()) {
    order_ = wanted;
    Fill();
    return order_;
  }
  // The highlighted row stays highlighted in the new order.
  const Row& r = page_[static_cast<std::size_t>(selected_) - 1];
  restore(r);
  order_ = wanted;
  Anchor a = anchorOfBuffer();
  a.position = r.position;
  fillAround(a, selected_ - 1, r.position);
  return order_;
}

// ----- moving -----

// The highlighted row into the buffers, unless the page built for this move read it already.
void BrowseClass::moved() {
  window().setSelectedRow(list_, selected_);
  // The flag is cleared as it is tested, so it counts for one move only.
  if (!std::exchange(viewRead_, false)) UpdateViewRecord();
  manager_.ResetComponents(this);
}

void BrowseClass::pageDown() {
  if (page_.empty()) return;
  bool more = false;
  std::size_t n = pageSize();
  std::vector<Row> after = read(anchorOf(page_.back()), true, false, n, more);
  // A full page replaces the old one and the highlight keeps its line number.
  if (after.size() == n) return build(std::move(after), selected_, true, more);
  std::vector<Row> rows = std::move(page_);
  for (auto& r : after) rows.push_back(std::move(r));
  bool dropped = rows.size() > n;
  // A short read is topped up with rows already held: with room for 10, a page of 10 and 3 new
  // rows make 13, the first 3 go, and the highlight lands on the last row.
  if (dropped) rows.erase(rows.begin(), rows.end() - static_cast<long>(n));
  int last = static_cast<int>(rows.size());
  build(std::move(rows), last, moreAbove_ || dropped, false);
}

void BrowseClass::pageUp() {
  if (page_.empty()) return;
  bool more = false;
  std::size_t n = pageSize();
  std::vector<Row> before = read(anchorOf(page_.front()), false, false, n, more);
  // Read upward from the top row, so turned round into list order.
  std::reverse(before.begin(), before.end());
  if (before.size() == n) return build(std::move(before), selected_, more, true);
  for (auto& r : page_) before.push_back(std::move(r));
  bool dropped = before.size() > n;
  // The mirror of pageDown: 3 new rows before 10 make 13, the last 3 are cut off and the first row
  // is highlighted.
  if (dropped) before.resize(n);
  build(std::move(before), 1, false, moreBelow_ || dropped);
}

// Within the page only the highlight moves and moved() loads the row. On the last line one more
// row is read and build() loads it.
void BrowseClass::rowDown() {
  if (page_.empty()) return;
  if (selected_ < rowCount()) {
    ++selected_;
    return;
  }
  bool more = false;
  std::vector<Row> next = read(anchorOf(page_.back()), true, false, 1, more);
  if (next.empty()) return;
  // The top row is left out only when the page is full; a page with room to spare grows instead.
  std::vector<Row> rows(std::make_move_iterator(page_.begin() + (page_.size() >= pageSize() ? 1 : 0)),
                        std::make_move_iterator(page_.end()));
  rows.push_back(std::move(next.front()));
  int last = static_cast<int>(rows.size());
  build(std::move(rows), last, true, more);
}

void BrowseClass::rowUp() {
  if (page_.empty()) return;
  if (selected_ > 1) {
    --selected_;
    return;
  }
  bool more = false;
  std::vector<Row> prev = read(anchorOf(page_.front()), false, false, 1, more);
  if (prev.empty()) return;
  std::vector<Row> rows;
  rows.push_back(std::move(prev.front()));
  // Leaves room for the new row: with room for 10, it is followed by the first 9 of the old page.
  std::size_t keep = std::min(page_.size(), pageSize() - 1);
  for (std::size_t i = 0; i < keep; ++i) rows.push_back(std::move(page_[i]));
  build(std::move(rows), 1, more, true);
}

// ----- actions -----

void BrowseClass::Ask(int request) {
  // Inserting is possible on an empty list; changing and deleting need a highlighted row.
  if (request != InsertRecord && page_.empty()) return;
  int keepAbove = std::max(0, selected_ - 1);
  std::optional<Anchor> removed;
  std::optional<InsertPrime> prime;
  if (request == InsertRecord) {
    Order& o = current();
    std::vector<std::pair<int, Value>> range;
    // Limits are evaluated before the buffer is cleared, since they may read fields of it. The new
    // record then starts with the range's values, so that it belongs to the list it was added
    // from.
    for (const auto& r : o.ranges) range.emplace_back(r.field, r.limit());
    file_.buffer().clear();
    for (const auto& [field, value] : range) file_.buffer().setValue(field, value);
    // Held in the optional outside this block, so it lives on while the update procedure runs.
    prime.emplace(file_.buffer(), std::move(range));
  } else {
    UpdateViewRecord();
    // Taken before the update procedure runs, because afterwards the row is gone. The page is then
    // read around the place it had, which puts the highlight on the row that followed it, if there
    // is one.
    if (request == DeleteRecord) removed = anchorOf(page_[static_cast<std::size_t>(selected_) - 1]);
  }
  int response = manager_.Run(updateProcedure_, request);
  if (response == RequestCompleted) {
    if (removed) fillAround(*removed, keepAbove, 0);
    else fillAround(anchorOfBuffer(), keepAbove, file_.position());
  } else {
    refreshInPlace();
  }
  manager_.ResetComponents(this);
  window().display();
  if (updateDone_) updateDone_();
}

void BrowseClass::TakeSelect() {
  if (page_.empty()) return;
  // Leaves the chosen row in the file's buffers and reports the request as completed.
  UpdateViewRecord();
  manager_.SetResponse(RequestCompleted);
}

void BrowseClass::press(const std::string& button, const std::function<void()>& action) {
  Window& w = window();
  // A key does no more than its button would: hidden or disabled, it blocks the action. With no
  // button named, the action runs.
  if (!button.empty() && (w.hidden(button) || w.disabled(button))) return;
  action();
}

// Returns whether the key is one of the browse's own, even when the action behind it was not
// attached or its button blocked it. A double click selects when the window was called to select,
// and otherwise changes the row.
bool BrowseClass::handleKey(int key) {
  switch (key) {
    case KeyCode::MouseLeft2:
      if (selecting()) press(select_, [this] { TakeSelect(); });
      else if (changeAttached_) press(change_, [this] { Ask(ChangeRecord); });
      return true;
    case KeyCode::Insert:
      if (insertAttached_) press(insert_, [this] { Ask(InsertRecord); });
      return true;
    case KeyCode::Delete:
      if (deleteAttached_) press(delete_, [this] { Ask(DeleteRecord); });
      return true;
    case KeyCode::CtrlEnter:
      if (changeAttached_) press(change_, [this] { Ask(ChangeRecord); });
      return true;
    default: return false;
  }
}

Level BrowseClass::TakeEvent() {
  Window& w = window();
  const Event& e = w.event();
  int listId = w.id(list_);
  // An alerted key counts when it was reported on the list, or on no field while the list has the
  // focus.
  if (e.kind == EventKind::AlertKey && (e.field == listId || (e.field == 0 && e.focus == listId))) {
    handleKey(e.key);
    return Level::Benign;
  }
  if (e.field == listId && !orders_.empty()) {
    // Cleared before each move so that only a build made for this event spares moved() its read.
    viewRead_ = false;
    switch (e.kind) {
      case EventKind::NewSelection:
        // The window has moved its highlight already, so its row number is taken over, bounded to
        // the page.
        selected_ = std::clamp(w.selectedRow(list_), page_.empty() ? 0 : 1, rowCount());
        moved();
        break;
      case EventKind::ScrollDown: rowDown(), moved(); break;
      case EventKind::ScrollUp: rowUp(), moved(); break;
      case EventKind::PageDown: pageDown(), moved(); break;
      case EventKind::PageUp: pageUp(), moved(); break;
      case EventKind::ScrollTop: Fill(), moved(); break;
      case EventKind::ScrollBottom: fillAround(Anchor{Anchor::Kind::End, {}, 0}, 0, 0), moved(); break;
      case EventKind::Locate:
        if (current().locator == Order::Locator::Step) Locate(e.text), moved();
        break;
      // The number of rows that fit may have changed, so the page is read again from the same top
      // row.
      case EventKind::Sized: refreshInPlace(); break;
      default: break;
    }
    return Level::Benign;
  }
  if (e.kind == EventKind::NewSelection && !sheet_.empty() && e.field == w.id(sheet_)) {
    ResetSort(false);
    manager_.ResetComponents(this);
    return Level::Benign;
  }
  if (e.kind != EventKind::Accepted || e.field == 0 || orders_.empty()) return Level::Benign;
  Order& o = current();
  if (o.locator == Order::Locator::Entry && e.field == w.id(o.entry)) {
    // The entry is bound to this key field, so the accepted text is taken from the buffer.
    Locate(file_.buffer().text(o.locatorField));
    manager_.ResetComponents(this);
  } else if (!select_.empty() && e.field == w.id(select_) && selecting()) {
    TakeSelect();
  } else if (insertAttached_ && e.field == w.id(insert_)) {
    Ask(InsertRecord);
  } else if (changeAttached_ && e.field == w.id(change_)) {
    Ask(ChangeRecord);
  } else if (deleteAttached_ && e.field == w.id(delete_)) {
    Ask(DeleteRecord);
  }
  return Level::Benign;
}

// ----- BrowseButtonRights -----

namespace BrowseButtonRights {

// Once the window is open, shows or hides the update buttons by the user's rights. It acts only if
// RightsSum() is not zero.
void AfterOpen(WindowManager& manager, BrowseClass& browse) {
  Window& w = manager.window();
  const RightsFlags& rights = manager.rights();
  if (manager.RightsSum() != 0) {
    auto byRight = [&](const std::string& button, bool granted) {
      if (button.empty()) return;
      w.hide(button);
      if (granted) w.unhide(button);
    };
    byRight(browse.insertControl(), rights.add);
    byRight(browse.changeControl(), rights.change);
    byRight(browse.deleteControl(), rights.remove);
  }
  w.alert(KeyCode::MouseLeft2);
}

// Detaches the update actions that rights or hidden buttons rule out. It looks at the buttons'
// state in the window, so it has to run after AfterOpen and whatever else hides them.
void AtEnd(WindowManager& manager, BrowseClass& browse) {
  Window& w = manager.window();
  const RightsFlags& rights = manager.rights();
  if (manager.RightsSum() != 0) {
    if (!rights.add) browse.DetachInsert();
    if (!rights.change) browse.DetachChange();
    if (!rights.remove) browse.DetachDelete();
  }
  auto hidden = [&](const std::string& button) { return !button.empty() && w.hidden(button); };
  bool insertHidden = false, changeHidden = false, deleteHidden = false;
  for (const BrowseClass* b : manager.browses()) {
    if (!b->hasUpdateButtons()) continue;
    // Gathered over the browses that have update buttons: one hidden insert button in any of them
    // detaches inserting from the browse passed in.
    insertHidden = insertHidden || hidden(b->insertControl());
    changeHidden = changeHidden || hidden(b->changeControl());
    deleteHidden = deleteHidden || hidden(b->deleteControl());
  }
  bool anyHidden = insertHidden || changeHidden || deleteHidden;
  // The menu is removed as a whole, not item by item.
  if (anyHidden || !rights.add || !rights.change || !rights.remove) browse.RemovePopup();
  if (insertHidden) browse.DetachInsert();
  if (changeHidden) browse.DetachChange();
  if (deleteHidden) browse.DetachDelete();
}

}  // namespace BrowseButtonRights

namespace {

bool textType(FieldType t) { return t == FieldType::CString || t == FieldType::String; }

// The other file's keys whose columns compare values exactly, by column name.
std::vector<std::vector<std::string>> exactKeys(const FileLayout& layout) {
  std::vector<std::vector<std::string>> keys;
  for (const KeyDesc& k : layout.keys) {
    std::vector<std::string> columns;
    bool exact = true;
    for (int f : k.fields) {
      const FieldDesc& d = layout.fields[static_cast<std::size_t>(f)];
      // A key's disregard of case matters only for its text columns: such a key on numbers alone
      // still counts as exact. A column that itself ignores case rules the key out.
      exact = exact && !d.noCase && (!k.noCase || !textType(d.type));
      columns.push_back(d.name);
    }
    if (exact) keys.push_back(std::move(columns));
  }
  return keys;
}

// Prefix and column joined by a dot: prefix CLI and column CODE give CLI.CODE.
std::string qualified(const Field& f) { return f.record().layout().prefix + "." + f.desc().name; }

}  // namespace

// Builds an EXISTS condition from links whose targets lie in the other file and whose sources
// belong to the row being tested. The first link names the other file, so the targets must share
// one record and the list may not be empty.
SqlText sqlExists(const std::vector<FieldLink>& links, const SqlText& condition) {
  if (links.empty()) throw std::logic_error("sqlExists without a link");
  const FileLayout& other = links.front().target->record().layout();
  SemiJoin j;
  j.other = other.prefix;
  j.condition = condition;
  bool exact = true;
  for (const auto& l : links) {
    const FieldDesc& source = l.source->desc();
    const FieldDesc& target = l.target->desc();
    exact = exact && source.type == target.type && !source.noCase && !target.noCase;
    j.links.push_back({qualified(*l.source), qualified(*l.target)});
  }
  // The keys are passed on only if the linked columns have equal types and regard case; with one
  // link that differs, otherKeys stays as it was created.
  if (exact) j.otherKeys = exactKeys(other);
  return SqlText::exists(std::move(j));
}

namespace {

// The master read by `key` without error reporting, its buffer cleared when it is missing.
bool fetchOrClear(FileManager& master, const Key& key) {
  if (master.tryFetch(key) == Level::Benign) return true;
  master.buffer().clear();
  return false;
}

}  // namespace

// Reads the master row for a code so that a column can show its fields; a missing master leaves
// them blank. value must not be a field of the master itself, because that buffer is cleared
// before value is read.
void DisplayColumnLookup(FileManager& master, const Key& key, Field& code, const Field& value) {
  master.buffer().clear();
  code.assign(value);
  fetchOrClear(master, key);
}

// The same lookup for a code given as text; the result tells whether the master was found.
bool DisplayColumnLookup(FileManager& master, const Key& key, Field& code, const std::string& value) {
  master.buffer().clear();
  code = value;
  return fetchOrClear(master, key);
}

void addBrowseButtons(Window& window) {
  window.addButton("?Select:2", "&Seleccionar");
  addUpdateButtons(window);
  addCloseAndHelp(window);
}

void addUpdateButtons(Window& window, const std::string& parent, const std::string& insert, const std::string& change,
                      const std::string& remove) {
  // The pairs hold pointers to the names, so the strings are not copied. Without a parent the
  // buttons stay directly on the window.
  for (auto [name, text] : {std::pair{&insert, "&Insertar"}, {&change, "&Cambiar"}, {&remove, "&Borrar"}}) {
    Control c = window.addButton(*name, text);
    if (!parent.empty()) c.in(parent);
  }
}

void addCloseAndHelp(Window& window) {
  window.addButton("?Close", "Salir");
  window.addButton("?Help", "Ayuda");
}

}  // namespace qt1cv
