#include "runtime/data/file_manager.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>

#include "runtime/data/database.h"

namespace qt1cv {

namespace {

constexpr std::size_t kFirstPage = 32;
// Slots of the prepared statements of a file manager.
constexpr int kInsertSlot = 0, kUpdateSlot = 1, kDeleteSlot = 2, kRegetSlot = 3, kCountSlot = 4, kLockedRegetSlot = 5;
constexpr int kUnreturnedInsertSlot = 6, kFindAddedSlot = 7;
constexpr int kFetchSlot = 16;         // + key
constexpr int kUpdateKeptSlot = 256;   // + key
constexpr int kAutoNumberSlot = 512;   // + field
constexpr int kSortedSlot = 1023;
constexpr int kSemiJoinSlot = 1022;
constexpr int kPageSlot = 1024;  // + key, anchor, direction and page size
constexpr std::size_t kLargestPage = 512;

bool isText(const FieldDesc& f) { return f.type == FieldType::CString || f.type == FieldType::String; }

std::string lowerName(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool hasNumberedFields(const FileLayout& layout);

std::string columnList(const FileLayout& layout) {
  std::string out = "_rid";
  for (const auto& f : layout.fields) out += ", " + f.name;
  return out;
}

}  // namespace

// Where the next page of a key-order read starts, and the rows of the page read.
struct FileManager::Cursor {
  enum class Anchor { Start, FromValues, AfterRow, Sql };
  Anchor anchor = Anchor::Start;
  int key = -1;
  SortSpec sort;          // an order that is no key, when key is -1
  bool inclusive = false;  // AfterRow in a sort: the row itself comes first
  bool forward = true;
  std::vector<Value> keyValues;  // FromValues and AfterRow (of `last` while it is not empty)
  std::int64_t rowId = 0;        // AfterRow
  std::vector<unsigned char> last;  // AfterRow: the image of the row last taken
  std::string condition;               // parameterized, empty for none
  std::vector<std::string> conditionValues;
  std::shared_ptr<const SemiJoin> semiJoin;  // when the condition is one EXISTS over another file
  // Of that file, the columns a page walks in the order of the key read; none: the page is read
  // as written. Set with the condition, emptied when the database refuses the join.
  std::vector<std::string> walked;
  struct Row {
    std::int64_t id;
    std::vector<unsigned char> image;
  };
  std::deque<Row> rows;
  std::size_t pageSize = kFirstPage;
  bool exhausted = false;
  // SQL pass-through
  std::unique_ptr<Statement> statement;
  bool pending = false;  // the statement's first row is waiting to be taken
  std::vector<int> columnToField;  // -1 for columns that fill no field, -2 for the row id
};

FileManager::FileManager(Record& buffer) : record_(buffer), numbered_(hasNumberedFields(buffer.layout())) {}
FileManager::~FileManager() {
  if (endingKept_) Transaction::forget(this);
}

Level FileManager::open() {
  try {
    Database::ensureSchema(record_.layout());
  } catch (const std::exception& e) {
    return failed(e, true);
  }
  ++openCount_;
  return Level::Benign;
}

Level FileManager::close() {
  if (openCount_ == 0) return Level::Notify;
  if (--openCount_ == 0) {
    cursor_.reset();
    addKept_ = nullptr;
    statements_.clear();
    conditioned_.clear();
  }
  return Level::Benign;
}

Level FileManager::named(Level level) const {
  if (level != Level::Benign && errorStatus().record.empty()) errorStatus().record = keyText(record_);
  return level;
}

Level FileManager::report(Level level) {
  named(level);
  if (level != Level::Benign && errors_) errors_->throwFileError(errorStatus().code, prefix());
  else if (level != Level::Benign) defaultErrorManager().throwFileError(errorStatus().code, prefix());
  return level;
}

Level FileManager::failed(const std::exception& e, bool reporting) {
  errorStatus().set(e, prefix());
  if (errorStatus().code == ErrorCode::DuplicateKey) return Level::Notify;
  return reporting ? report(Level::Fatal) : Level::Fatal;
}

// Statements prepared on the connection of an earlier configuration are dropped.
void FileManager::dropStale() {
  long generation = Database::generation();
  if (generation == generation_) return;
  addKept_ = nullptr;
  statements_.clear();
  conditioned_.clear();
  unjoinable_.clear();
  generation_ = generation;
  Database::ensureSchema(record_.layout());
}

namespace {

// The statement kept under `id`, reset for a new run, or prepared now and kept.
template <typename Id>
Statement& kept(std::unordered_map<Id, std::unique_ptr<Statement>>& cache, const Id& id,
                const std::function<std::string()>& build) {
  auto it = cache.find(id);
  if (it != cache.end()) {
    it->second->reset();
    return *it->second;
  }
  auto st = Database::connection().prepare(build());
  Statement& ref = *st;
  cache[id] = std::move(st);
  return ref;
}

}  // namespace

Statement* FileManager::keptStatement(int slot) {
  dropStale();
  auto it = statements_.find(slot);
  if (it == statements_.end()) return nullptr;
  it->second->reset();
  return it->second.get();
}

Statement& FileManager::prepareKept(int slot, const std::function<std::string()>& build) {
  dropStale();
  if (slot == kInsertSlot) boundAdd_.clear();  // a new statement holds no bindings yet
  return kept(statements_, slot, build);
}

// Page reads under a condition, kept by their text: a browse asks for the same few again and again.
Statement& FileManager::preparedWithCondition(int slot, const std::string& condition,
                                              const std::function<std::string()>& build) {
  constexpr std::size_t kMostConditioned = 64;
  dropStale();
  if (conditioned_.size() >= kMostConditioned) {
    conditioned_.clear();
    unjoinable_.clear();
  }
  return kept(conditioned_, std::to_string(slot) + '\0' + condition, build);
}

// Every field is written from its column as the driver holds it: nothing else of the buffer
// needs clearing, and no value is copied on the way.
void FileManager::loadRow(Statement& st, int firstColumn) {
  position_ = viewToInt(st.columnView(0));
  int n = static_cast<int>(record_.layout().fields.size());
  for (int i = 0; i < n; ++i) record_.load(i, st.columnView(firstColumn + i));
}

// Field `field` of the buffer as parameter `index`, bound where it lies (or in the field's own
// scratch text): good until the statement has run, since neither changes before.
void FileManager::bindField(Statement& st, int index, int field) {
  if (scratch_.size() != record_.layout().fields.size()) scratch_.resize(record_.layout().fields.size());
  st.bindView(index, record_.view(field, scratch_[static_cast<std::size_t>(field)]));
}

namespace {

std::uint64_t word(const unsigned char* bytes) {
  std::uint64_t w;
  std::memcpy(&w, bytes, sizeof w);
  return w;
}

// The first byte from `at` on where images `a` and `b` (of `size` bytes) differ; `size` when none
// does. Thirty-two bytes are compared at a time while they are the same, then eight: the lowest
// differing byte of a word is found in its difference.
std::size_t firstDifference(const unsigned char* a, const unsigned char* b, std::size_t at, std::size_t size) {
  auto differs = [&](std::size_t i) { return word(a + i) ^ word(b + i); };
  for (; at + 32 <= size; at += 32)
    if (differs(at) | differs(at + 8) | differs(at + 16) | differs(at + 24)) break;
  for (; at + 8 <= size; at += 8)
    if (std::uint64_t d = differs(at)) {
      int bit = std::endian::native == std::endian::little ? std::countr_zero(d) : std::countl_zero(d);
      return at + static_cast<std::size_t>(bit / 8);
    }
  while (at < size && a[at] == b[at]) ++at;
  return at;
}

// Two texts or two runs of bytes that lie in the same place with the same length.
bool sameBytes(const ValueView& a, const ValueView& b) {
  const bool bytes = a.kind == ValueView::Kind::Text || a.kind == ValueView::Kind::Bytes;
  return bytes && a.kind == b.kind && a.bytes.data() == b.bytes.data() && a.bytes.size() == b.bytes.size();
}

// For each byte of an image, the field it belongs to (-1: none); empty when fields share bytes.
std::vector<int> fieldsOfBytes(const std::vector<FieldDesc>& fields, std::size_t size) {
  std::vector<int> owner(size, -1);
  for (std::size_t i = 0; i < fields.size(); ++i)
    for (int b = fields[i].offset; b < fields[i].offset + fields[i].size; ++b) {
      if (static_cast<std::size_t>(b) >= size || owner[static_cast<std::size_t>(b)] >= 0) return {};
      owner[static_cast<std::size_t>(b)] = static_cast<int>(i);
    }
  return owner;
}

}  // namespace

// Every field as parameters 1..n: the add's binding. A statement that keeps its bindings from the
// last add is given only the fields whose bytes changed since (a long run of adds that differ in
// a few fields binds those few); the others lie as they were bound, in the same buffer or scratch.
void FileManager::bindAdd(Statement& st) {
  const std::vector<FieldDesc>& fields = record_.layout().fields;
  const std::size_t n = fields.size();
  if (addScratch_.size() != n) addScratch_.resize(n);
  const unsigned char* image = record_.data();
  const std::size_t size = record_.size();
  if (fieldOfByte_.size() != size) fieldOfByte_ = fieldsOfBytes(fields, size);
  const bool keeps = st.keepsBindings();
  if (keeps && boundAddAt_ == image && boundAdd_.size() == size && !fieldOfByte_.empty()) {
    // From each changed byte on, its field is bound again, unless it is a text or bytes of the
    // same length in the same place and the statement reads those from there; the comparison
    // goes on after the field's last byte. The image is then the one bound; after a failed
    // binding nothing is taken as bound.
    unsigned char* bound = boundAdd_.data();
    const bool inPlace = st.readsBoundInPlace();
    try {
      for (std::size_t at = firstDifference(image, bound, 0, size); at < size;
           at = firstDifference(image, bound, at, size)) {
        const int field = fieldOfByte_[at];
        if (field < 0) {
          ++at;
          continue;
        }
        const ValueView view = record_.view(field, addScratch_[static_cast<std::size_t>(field)]);
        ValueView& was = views_[static_cast<std::size_t>(field)];
        if (!inPlace || !sameBytes(view, was)) st.bindView(field + 1, view);
        was = view;
        const FieldDesc& f = fields[static_cast<std::size_t>(field)];
        at = static_cast<std::size_t>(f.offset + f.size);
      }
    } catch (...) {
      boundAdd_.clear();
      throw;
    }
    std::memcpy(bound, image, size);
    return;
  }
  views_.resize(n);
  record_.views(views_.data(), addScratch_.data());
  st.bindViews(1, views_.data(), n);
  if (!keeps) return;
  boundAdd_.assign(image, image + size);
  boundAddAt_ = image;
}

void FileManager::notOpen() const { throw DbError(DbErrorKind::Other, prefix() + " is not open"); }

namespace {

// Key expressions and the comparison of a row with a position, for one key.
struct KeySql {
  std::vector<std::string> columns;  // as compared and ordered
  std::vector<int> fields;
  bool unique;
};

KeySql keySql(const FileLayout& layout, const KeyDesc& key, Dialect dialect) {
  KeySql k;
  k.unique = key.unique;
  for (int f : key.fields) {
    const auto& fd = layout.fields[static_cast<std::size_t>(f)];
    std::string col = fd.name;
    if (key.noCase && isText(fd)) col = dialect == Dialect::SQLite ? col + " COLLATE NOCASE" : "lower(" + col + ")";
    k.columns.push_back(col);
    k.fields.push_back(f);
  }
  return k;
}

std::string joined(const std::vector<std::string>& parts, const std::string& sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

std::string placeholders(std::size_t n, bool lower) {
  std::vector<std::string> p(n, lower ? "lower(?)" : "?");
  return joined(p, ", ");
}

}  // namespace

Level FileManager::fetchByKey(const Key& key, bool reporting) {
  try {
    requireOpen();
    Statement& st = prepared(kFetchSlot + key.index(), [&] {
      Dialect d = Database::connection().dialect();
      KeySql k = keySql(record_.layout(), key.desc(), d);
      std::vector<std::string> conds;
      for (std::size_t i = 0; i < k.columns.size(); ++i)
        conds.push_back(k.columns[i] + (key.desc().noCase && d == Dialect::PostgreSQL ? " = lower(?)" : " = ?"));
      return "/*row*/SELECT " + columnList(record_.layout()) + " FROM " + prefix() + " WHERE " +
             joined(conds, " AND ") + " LIMIT 1";
    });
    const auto& fields = key.desc().fields;
    for (std::size_t i = 0; i < fields.size(); ++i) bindField(st, static_cast<int>(i) + 1, fields[i]);
    if (!st.step()) {
      st.reset();
      errorStatus().set(ErrorCode::RecordNotFound, prefix());
      errorStatus().record = keyText(record_, key.index());
      return reporting ? report(Level::Notify) : Level::Notify;
    }
    loadRow(st, 1);
    st.reset();
    errorStatus().clear();
    return Level::Benign;
  } catch (const std::exception& e) {
    return failed(e, reporting);
  }
}

Level FileManager::fetch(const Key& key) { return fetchByKey(key, true); }
Level FileManager::tryFetch(const Key& key) { return fetchByKey(key, false); }

namespace {

// The columns of the other file that the columns of a unique key are linked to, in the key's
// order, when a key of the other file starts with them: walking that key walks this one. Empty
// when the links are not exactly this key's columns.
std::vector<std::string> walkedColumns(const FileLayout& layout, const KeyDesc& key, const SemiJoin& j) {
  if (!key.unique || key.noCase || key.fields.size() != j.links.size()) return {};
  std::vector<std::string> columns, names;
  std::string otherPrefix = j.other + ".";
  for (int f : key.fields) {
    const FieldDesc& d = layout.fields[static_cast<std::size_t>(f)];
    std::string column = layout.prefix + "." + d.name;
    auto link = std::find_if(j.links.begin(), j.links.end(), [&](const SemiJoin::Link& l) { return l.column == column; });
    if (d.noCase || link == j.links.end() || link->otherColumn.rfind(otherPrefix, 0) != 0) return {};
    columns.push_back(link->otherColumn);
    names.push_back(link->otherColumn.substr(otherPrefix.size()));
  }
  bool walkable = std::any_of(j.otherKeys.begin(), j.otherKeys.end(), [&](const std::vector<std::string>& k) {
    return k.size() >= names.size() && std::equal(names.begin(), names.end(), k.begin());
  });
  return walkable ? columns : std::vector<std::string>{};
}

// What a refusal of the database is kept by: it comes of the condition's names, whatever the
// page's place, direction or size.
std::string joinOf(int key, const std::string& condition) { return std::to_string(key) + '\0' + condition; }

}  // namespace

void FileManager::setFrom(const Key& key, const SqlText& condition) {
  setStart(key, condition);
  cursor_->anchor = Cursor::Anchor::FromValues;
  for (int f : key.desc().fields) cursor_->keyValues.push_back(record_.value(f));
}

void FileManager::setStart(const Key& key, const SqlText& condition) {
  cursor_ = std::make_unique<Cursor>();
  cursor_->anchor = Cursor::Anchor::Start;
  cursor_->key = key.index();
  if (!condition.empty()) {
    cursor_->condition = condition.parameterized();
    cursor_->conditionValues = condition.parameters();
    cursor_->semiJoin = condition.semiJoin();
    if (cursor_->semiJoin && !unjoinable_.count(joinOf(key.index(), cursor_->condition)))
      cursor_->walked = walkedColumns(record_.layout(), key.desc(), *cursor_->semiJoin);
  }
}

void FileManager::setStart(const SortSpec& order, const SqlText& condition) {
  cursor_ = std::make_unique<Cursor>();
  cursor_->sort = order;
  if (!condition.empty()) {
    cursor_->condition = condition.parameterized();
    cursor_->conditionValues = condition.parameters();
  }
}

void FileManager::setFrom(const SortSpec& order, std::size_t parts, const SqlText& condition) {
  setStart(order, condition);
  cursor_->anchor = Cursor::Anchor::FromValues;
  cursor_->inclusive = true;
  for (std::size_t i = 0; i < parts && i < order.size(); ++i) cursor_->keyValues.push_back(record_.value(order[i].field));
}

void FileManager::setAt(const SortSpec& order, std::int64_t position, bool inclusive, const SqlText& condition) {
  setStart(order, condition);
  cursor_->anchor = Cursor::Anchor::AfterRow;
  cursor_->inclusive = inclusive;
  for (const SortPart& p : order) cursor_->keyValues.push_back(record_.value(p.field));
  cursor_->rowId = position;
}

namespace {

// The rows of a sort before or after a place in it, as an SQL condition: for the first n
// compared values, a row comes after when its first i values equal the place's and its next one
// lies beyond, in that part's direction. `values` receives the parameters in the order written.
std::string sortedBeyond(const std::vector<std::string>& exprs, const std::vector<std::string>& params,
                         const std::vector<bool>& beyondIsGreater, bool inclusive,
                         const std::vector<Value>& given, std::vector<Value>& values) {
  std::vector<std::string> terms;
  std::size_t n = given.size();
  for (std::size_t i = 0; i <= n; ++i) {
    if (i == n && !inclusive) break;
    std::string term;
    for (std::size_t j = 0; j < i && j < n; ++j) {
      term += (term.empty() ? "" : " AND ") + exprs[j] + " = " + params[j];
      values.push_back(given[j]);
    }
    if (i < n) {
      term += (term.empty() ? "" : " AND ") + exprs[i] + (beyondIsGreater[i] ? " > " : " < ") + params[i];
      values.push_back(given[i]);
    }
    terms.push_back("(" + term + ")");
  }
  return joined(terms, " OR ");
}

}  // namespace

Level FileManager::readSortedPage(bool forward) {
  Cursor& c = *cursor_;
  takeLastKeyValues(c);
  const FileLayout& layout = record_.layout();
  std::vector<std::string> exprs, params, order;
  std::vector<bool> greater;
  for (const SortPart& p : c.sort) {
    const std::string& name = layout.fields[static_cast<std::size_t>(p.field)].name;
    bool text = isText(layout.fields[static_cast<std::size_t>(p.field)]);
    exprs.push_back(p.upper && text ? "UPPER(" + name + ")" : name);
    params.push_back(p.upper && text ? "UPPER(?)" : "?");
    bool ascending = p.descending != forward;  // as this read goes
    greater.push_back(ascending);
    order.push_back(exprs.back() + (ascending ? "" : " DESC"));
  }
  order.push_back(std::string("_rid") + (forward ? "" : " DESC"));
  std::vector<Value> values;
  std::string where;
  if (c.anchor != Cursor::Anchor::Start) {
    std::vector<Value> given = c.keyValues;
    std::vector<std::string> e = exprs, pr = params;
    std::vector<bool> g = greater;
    if (c.anchor == Cursor::Anchor::AfterRow) {
      given.push_back(c.rowId);
      e.push_back("_rid");
      pr.push_back("?");
      g.push_back(forward);
    }
    where = " WHERE (" + sortedBeyond(e, pr, g, c.inclusive, given, values) + ")";
  }
  if (!c.condition.empty()) where += (where.empty() ? " WHERE (" : " AND (") + c.condition + ")";
  std::string sql = "/*sorted*/SELECT " + columnList(layout) + " FROM " + prefix() + where + " ORDER BY " +
                    joined(order, ", ") + " LIMIT " + std::to_string(c.pageSize);
  Statement& st = preparedWithCondition(kSortedSlot, sql, [&sql] { return sql; });
  for (const auto& v : c.conditionValues) values.emplace_back(v);
  for (std::size_t i = 0; i < values.size(); ++i) st.bind(static_cast<int>(i) + 1, values[i]);
  keepPage(st);
  return Level::Benign;
}

Record& FileManager::pageRow() {
  if (!pageRow_) pageRow_.emplace(record_.layout());
  return *pageRow_;
}

// The values of the order read, of the row last taken: where the page after it starts.
void FileManager::takeLastKeyValues(Cursor& c) {
  if (c.last.empty()) return;
  Record& row = pageRow();
  row.setImage(c.last);
  c.last.clear();
  c.keyValues.clear();
  if (c.key < 0) {
    for (const SortPart& p : c.sort) c.keyValues.push_back(row.value(p.field));
  } else {
    for (int f : record_.layout().keys[static_cast<std::size_t>(c.key)].fields) c.keyValues.push_back(row.value(f));
  }
}

// Each row as the buffer will hold it, its fields written from the columns where the driver
// holds them (the row id, then the fields in order).
void FileManager::keepPage(Statement& st, bool once) {
  Cursor& c = *cursor_;
  Record& row = pageRow();
  std::size_t got = 0;
  int n = static_cast<int>(record_.layout().fields.size());
  std::int64_t last = 0;
  while (st.step()) {
    ++got;
    std::int64_t id = viewToInt(st.columnView(0));
    // A row comes again for each further row of the other file that meets the condition.
    if (once && got > 1 && id == last) continue;
    last = id;
    for (int i = 0; i < n; ++i) row.load(i, st.columnView(i + 1));
    c.rows.push_back({id, row.image()});
  }
  st.reset();
  if (got < c.pageSize) c.exhausted = true;
  c.pageSize = std::min(c.pageSize * 2, kLargestPage);
}

// Under a condition the page is exactly the rows wanted: each row beyond them may cost the
// database a search through many rows that fail the condition.
void FileManager::expectRows(std::size_t rows) {
  if (!cursor_ || !cursor_->rows.empty()) return;
  rows = std::clamp<std::size_t>(rows, 1, kFirstPage);
  cursor_->pageSize = cursor_->condition.empty() ? std::bit_ceil(rows) : rows;
}

// A page under one EXISTS over another file whose links are exactly the columns of the unique
// key read (SQLite): the other file is walked in its key's order and each of its rows finds this
// file's row by key, so a page costs about its own rows wherever the rows meeting the condition
// lie; tested row by row in this key's order, each row shown costs every row that fails. The rows
// are the same, in the same order: the key is unique, so the rows of the other file linked to one
// row come together, and keepPage keeps the first of them (the next page starts after the row
// last taken, past the rest). Null
// when the page cannot be read so, or the database refuses the statement (a name of the
// condition that both files have, say): the page is then read as written.
Statement* FileManager::semiJoinPage(bool forward) {
  Cursor& c = *cursor_;
  if (Database::connection().dialect() != Dialect::SQLite) return nullptr;
  const FileLayout& layout = record_.layout();
  const std::vector<std::string>& other = c.walked;
  // The key too: two keys over the same fields in other orders walk the other file apart.
  std::string id = std::string("semijoin") + '\0' + std::to_string(c.key) + '\0' +
                   std::to_string(static_cast<int>(c.anchor) * 2 + (forward ? 1 : 0)) + '\0' +
                   std::to_string(c.pageSize) + '\0' + c.condition;
  auto build = [&] {
    std::string columns = prefix() + "._rid", on, where;
    for (const auto& f : layout.fields) columns += ", " + prefix() + "." + f.name;
    for (const auto& l : c.semiJoin->links) on += (on.empty() ? "" : " AND ") + l.otherColumn + " = " + l.column;
    if (c.anchor != Cursor::Anchor::Start) {
      const char* beyond = c.anchor == Cursor::Anchor::FromValues ? (forward ? ">=" : "<=") : (forward ? ">" : "<");
      where = " WHERE (" + joined(other, ", ") + ") " + beyond + " (" + placeholders(other.size(), false) + ")";
    }
    if (!c.semiJoin->condition.empty())
      where += (where.empty() ? " WHERE (" : " AND (") + c.semiJoin->condition.parameterized() + ")";
    std::vector<std::string> order;
    for (const auto& o : other) order.push_back(o + (forward ? "" : " DESC"));
    // A page read like any other: the driver runs it as a cursor, not taken whole first.
    return "/*page*/SELECT " + columns + " FROM " + c.semiJoin->other + " CROSS JOIN " + prefix() + " ON " + on +
           where + " ORDER BY " + joined(order, ", ") + " LIMIT " +
           std::to_string(c.pageSize);
  };
  try {
    return &preparedWithCondition(kSemiJoinSlot, id, build);
  } catch (const std::exception&) {
    unjoinable_.insert(joinOf(c.key, c.condition));
    c.walked.clear();  // the rest of this read as written
    return nullptr;
  }
}

Level FileManager::readPage(bool forward) {
  if (cursor_->key < 0) return readSortedPage(forward);
  Cursor& c = *cursor_;
  takeLastKeyValues(c);
  const KeyDesc& key = record_.layout().keys[static_cast<std::size_t>(c.key)];
  std::vector<Value> params = c.keyValues;
  if (c.anchor == Cursor::Anchor::AfterRow && !key.unique) params.push_back(c.rowId);
  Statement* st = c.walked.empty() ? nullptr : semiJoinPage(forward);
  bool walked = st != nullptr;
  // Pages without a condition have sizes that are powers of two; those under one are kept by
  // their size too.
  int pageBits = static_cast<int>(std::countr_zero(c.pageSize));
  int slot = kPageSlot + ((c.key * 4 + static_cast<int>(c.anchor)) * 2 + (forward ? 1 : 0)) * 16 + pageBits;
  auto build = [&] {
    Dialect d = Database::connection().dialect();
    KeySql k = keySql(record_.layout(), key, d);
    bool lowerParams = key.noCase && d == Dialect::PostgreSQL;
    std::vector<std::string> order = k.columns;
    if (!k.unique) order.push_back("_rid");
    std::string where;
    if (c.anchor == Cursor::Anchor::FromValues) {
      where = " WHERE (" + joined(k.columns, ", ") + ") " + (forward ? ">=" : "<=") + " (" +
              placeholders(k.columns.size(), lowerParams) + ")";
    } else if (c.anchor == Cursor::Anchor::AfterRow) {
      std::vector<std::string> lhs = k.columns;
      std::string rhs = placeholders(k.columns.size(), lowerParams);
      if (!k.unique) {
        lhs.push_back("_rid");
        rhs += ", ?";
      }
      where = " WHERE (" + joined(lhs, ", ") + ") " + (forward ? ">" : "<") + " (" + rhs + ")";
    }
    if (!c.condition.empty()) where += (where.empty() ? " WHERE (" : " AND (") + c.condition + ")";
    std::vector<std::string> orderDir;
    for (auto& o : order) orderDir.push_back(o + (forward ? "" : " DESC"));
    return "/*page*/SELECT " + columnList(record_.layout()) + " FROM " + prefix() + where + " ORDER BY " +
           joined(orderDir, ", ") + " LIMIT " + std::to_string(c.pageSize);
  };
  if (!st)
    st = c.condition.empty() ? &prepared(slot, build)
                             : &preparedWithCondition(slot, std::to_string(c.pageSize) + '\0' + c.condition, build);
  for (const auto& v : c.conditionValues) params.emplace_back(v);
  for (std::size_t i = 0; i < params.size(); ++i) st->bind(static_cast<int>(i) + 1, params[i]);
  keepPage(*st, walked);
  return Level::Benign;
}

namespace {

// The next row of a pass-through statement into the buffer, columns matched to fields by name.
void mapColumns(Statement& st, const FileLayout& layout, std::vector<int>& columnToField) {
  columnToField.clear();
  std::unordered_map<std::string, int> byName;
  for (std::size_t i = 0; i < layout.fields.size(); ++i) byName[lowerName(layout.fields[i].name)] = static_cast<int>(i);
  for (int i = 0; i < st.columnCount(); ++i) {
    std::string name = lowerName(st.columnName(i));
    auto dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(dot + 1);
    if (name == "_rid") columnToField.push_back(-2);
    else if (auto it = byName.find(name); it != byName.end()) columnToField.push_back(it->second);
    else columnToField.push_back(-1);
  }
}

}  // namespace

Level FileManager::next() {
  if (!cursor_) {
    errorStatus().set(ErrorCode::RecordNotAvailable, prefix());
    return Level::Notify;
  }
  Cursor& c = *cursor_;
  try {
    if (c.anchor == Cursor::Anchor::Sql) {
      if (!c.pending && !c.statement->step()) {
        errorStatus().set(ErrorCode::RecordNotAvailable, prefix());
        return Level::Notify;
      }
      c.pending = false;
      Statement& st = *c.statement;
      position_ = 0;
      for (std::size_t i = 0; i < c.columnToField.size(); ++i) {
        int f = c.columnToField[i];
        if (f == -2) position_ = viewToInt(st.columnView(static_cast<int>(i)));
        else if (f >= 0) record_.load(f, st.columnView(static_cast<int>(i)));
      }
      errorStatus().clear();
      return Level::Benign;
    }
    if (!c.forward) turnRound(c, true);
    return takeRow();
  } catch (const std::exception& e) {
    return failed(e, true);
  }
}

Level FileManager::previous() {
  if (!cursor_ || cursor_->anchor == Cursor::Anchor::Sql) {
    errorStatus().set(ErrorCode::RecordNotAvailable, prefix());
    return Level::Notify;
  }
  Cursor& c = *cursor_;
  try {
    if (c.forward) turnRound(c, false);
    return takeRow();
  } catch (const std::exception& e) {
    return failed(e, true);
  }
}

// Reading on in the other direction starts from the record last read (kept by takeRow), not
// from whatever the buffer holds now; before any read it starts from the set position.
void FileManager::turnRound(Cursor& c, bool forward) {
  c.forward = forward;
  c.rows.clear();
  c.exhausted = false;
  c.pageSize = kFirstPage;
}

Level FileManager::takeRow() {
  Cursor& c = *cursor_;
  if (c.rows.empty() && !c.exhausted) readPage(c.forward);
  if (c.rows.empty()) {
    errorStatus().set(ErrorCode::RecordNotAvailable, prefix());
    return Level::Notify;
  }
  Cursor::Row row = std::move(c.rows.front());
  c.rows.pop_front();
  position_ = row.id;
  record_.setImage(row.image);
  // The next page continues after this row, its key values read from it only when that page is.
  c.anchor = Cursor::Anchor::AfterRow;
  c.keyValues.clear();
  c.last = std::move(row.image);
  if (c.key < 0) c.inclusive = false;
  c.rowId = position_;
  errorStatus().clear();
  return Level::Benign;
}

namespace {

bool hasNumberedFields(const FileLayout& layout) {
  return std::any_of(layout.fields.begin(), layout.fields.end(), [](const FieldDesc& f) { return f.autoNumber; });
}

// The unique key a row added is found again by: the first; -1 when the file has none.
int findingKey(const FileLayout& layout) {
  auto key = std::find_if(layout.keys.begin(), layout.keys.end(), [](const KeyDesc& k) { return k.unique; });
  return key == layout.keys.end() ? -1 : static_cast<int>(key - layout.keys.begin());
}

std::string insertSql(const FileLayout& layout) {
  std::vector<std::string> names;
  for (const auto& f : layout.fields) names.push_back(f.name);
  return "INSERT INTO " + layout.prefix + " (" + joined(names, ", ") + ") VALUES (" + placeholders(names.size(), false) + ")";
}

// Runs an add that returns no row: whether it added one.
bool ranAndAdded(Statement& st) {
  st.step();
  return st.rowsChanged() > 0;
}

// The highest number a numbered field can hold.
long largestNumber(const FieldDesc& f) {
  switch (f.type) {
    case FieldType::Byte: return 255;
    case FieldType::Short: return 32767;
    default: return 2147483647L;
  }
}

}  // namespace

long FileManager::highestNumber(int field) {
  const FieldDesc& f = record_.layout().fields[static_cast<std::size_t>(field)];
  Statement& st = prepared(kAutoNumberSlot + field, [&] { return "SELECT MAX(" + f.name + ") FROM " + prefix(); });
  long highest = st.step() ? static_cast<long>(valueToInt(st.column(0))) : 0;
  st.reset();
  return highest;
}

// Numbers the numbered fields that are 0 (or, with onlyZero false, still hold the number
// primeAutoNumber showed) with the highest number in the file plus one. A file whose numbers
// reached the field's limit refuses: the number never wraps.
Level FileManager::giveNumbers(bool onlyZero) {
  const FileLayout& layout = record_.layout();
  for (int i = 0; i < static_cast<int>(layout.fields.size()); ++i) {
    const FieldDesc& f = layout.fields[static_cast<std::size_t>(i)];
    if (!f.autoNumber) continue;
    long shown = record_.integer(i);
    auto primed = primed_.find(i);
    bool renumber = shown == 0 || (!onlyZero && primed != primed_.end() && primed->second == shown);
    if (!renumber) continue;
    long highest = highestNumber(i);
    if (highest >= largestNumber(f)) {
      errorStatus().set(ErrorCode::NumbersExhausted, prefix(),
                        f.name + " llegó a " + std::to_string(largestNumber(f)) + "; no se puede agregar el registro");
      return Level::Notify;
    }
    record_.setInteger(i, highest + 1);
    if (onlyZero) primed_[i] = highest + 1;
    else primed_.erase(i);
  }
  return Level::Benign;
}

Level FileManager::primeAutoNumber() {
  try {
    return giveNumbers(true);
  } catch (const std::exception& e) {
    return failed(e, false);
  }
}

Level FileManager::doInsert(bool reporting) {
  try {
    requireOpen();
    // The numbers are given and the row added in one transaction that other writers of the file
    // wait for (the write lock on SQLite, a lock of the file's own on PostgreSQL).
    std::optional<Transaction> numbering;
    if (numbered_) {
      numbering.emplace();
      Database::connection().serializeWriters(prefix());
      if (Level l = giveNumbers(false); l != Level::Benign) return reporting ? report(l) : l;
    }
    Connection& connection = Database::connection();
    bool returning = connection.dialect() == Dialect::PostgreSQL;
    Statement* unreturned = returning ? unreturnedAddStatement() : nullptr;
    Statement& st = unreturned ? *unreturned : addStatement();
    bindAdd(st);
    bool added = false;
    try {
      added = unreturned ? ranAndAdded(st) : st.step();
    } catch (...) {
      boundAdd_.clear();  // a failed run may leave its bindings in doubt: the next add binds all
      throw;
    }
    if (returning && !added) {
      st.reset();
      errorStatus().set(ErrorCode::DuplicateKey, prefix(), "duplicate key value violates a unique index of " + prefix());
      return Level::Notify;
    }
    if (unreturned) keepUnresolved();
    else position_ = returning ? viewToInt(st.columnView(0)) : 0;
    st.reset();
    if (!returning) position_ = connection.lastInsertRowId();
    if (numbering) numbering->commit();
    watchTransactionEnd();
    errorStatus().clear();
    return Level::Benign;
  } catch (const std::exception& e) {
    return failed(e, reporting);
  }
}

// Kept apart as well as in its slot: each add of a long run finds it at once.
Statement& FileManager::addStatement() {
  if (addKept_ && generation_ == Database::generation()) {
    addKept_->reset();
    return *addKept_;
  }
  return *(addKept_ = &prepared(kInsertSlot, [&] {
    bool returning = Database::connection().dialect() == Dialect::PostgreSQL;
    // On PostgreSQL a duplicate adds nothing and returns no row instead of failing, so that the
    // insert needs no savepoint of its own inside a transaction.
    return insertSql(record_.layout()) + (returning ? " ON CONFLICT DO NOTHING RETURNING _rid" : "");
  }));
}

// A long run of adds inside a transaction on PostgreSQL does not have the row id returned with
// each add, which would cost the server a result row every time: the row is found by a unique key
// when its position is wanted, at the latest once before the transaction ends. The first adds of
// a transaction return it still, so that a short one pays no search. The conflict is named where
// one unique key is the only one, so that the server checks that key alone before adding. A file
// without a unique key, or with numbered fields (whose adds make a transaction of their own), has
// its adds return the id.
Statement* FileManager::unreturnedAddStatement() {
  constexpr int kReturnedAdds = 16;  // a search costs about as much as this many returned ids
  const FileLayout& layout = record_.layout();
  if (!Transaction::open() || hasNumberedFields(layout) || findingKey(layout) < 0) return nullptr;
  if (addsSerial_ != Transaction::serial()) {
    addsSerial_ = Transaction::serial();
    addsInTransaction_ = 0;
  }
  if (addsInTransaction_ < kReturnedAdds) {
    ++addsInTransaction_;
    return nullptr;
  }
  return &prepared(kUnreturnedInsertSlot, [&] {
    long unique = std::count_if(layout.keys.begin(), layout.keys.end(), [](const KeyDesc& k) { return k.unique; });
    std::string target;
    if (unique == 1)
      target = " (" + joined(keySql(layout, layout.keys[static_cast<std::size_t>(findingKey(layout))], Dialect::PostgreSQL).columns, ", ") + ")";
    return insertSql(layout) + " ON CONFLICT" + target + " DO NOTHING";
  });
}

// The row just added is found again by its key's values as they were added.
void FileManager::keepUnresolved() {
  const FileLayout& layout = record_.layout();
  const std::vector<int>& fields = layout.keys[static_cast<std::size_t>(findingKey(layout))].fields;
  unresolvedKey_.resize(fields.size());
  if (scratch_.size() != layout.fields.size()) scratch_.resize(layout.fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    ValueView v = record_.view(fields[i], scratch_[static_cast<std::size_t>(fields[i])]);
    // A text goes into the room of the one kept before.
    if (auto* text = std::get_if<std::string>(&unresolvedKey_[i]); text && v.kind == ValueView::Kind::Text) text->assign(v.bytes);
    else unresolvedKey_[i] = valueOf(v);
  }
  position_ = kUnresolved;
}

// A row added inside a transaction: where the add did not return its position, it is found
// before the transaction ends, while no other writer can see the row, let alone change it or add
// another with its key; when the transaction is undone the position is forgotten, so that no
// later write goes to a row that took its place.
void FileManager::watchTransactionEnd() {
  addedInTransaction_ = position_;
  if (endingKept_ || !Transaction::open()) return;
  Transaction::whenEnding(this, [this](bool committing) {
    endingKept_ = false;
    if (committing && position_ == kUnresolved) resolvePosition();
    else if (!committing && (position_ == kUnresolved || position_ == addedInTransaction_)) position_ = 0;
  });
  endingKept_ = true;
}

// 0 when the row is not there (a savepoint that held it was undone).
std::int64_t FileManager::resolvePosition() {
  position_ = 0;
  try {
    const FileLayout& layout = record_.layout();
    const KeyDesc& key = layout.keys[static_cast<std::size_t>(findingKey(layout))];
    Statement& st = prepared(kFindAddedSlot, [&] {
      KeySql k = keySql(layout, key, Dialect::PostgreSQL);
      std::vector<std::string> conds;
      for (std::size_t i = 0; i < k.columns.size(); ++i) {
        bool lowered = key.noCase && isText(layout.fields[static_cast<std::size_t>(k.fields[i])]);
        conds.push_back(k.columns[i] + (lowered ? " = lower(?)" : " = ?"));
      }
      return "SELECT _rid FROM " + prefix() + " WHERE " + joined(conds, " AND ");
    });
    for (std::size_t i = 0; i < unresolvedKey_.size(); ++i) st.bind(static_cast<int>(i) + 1, unresolvedKey_[i]);
    if (st.step()) position_ = viewToInt(st.columnView(0));
    st.reset();
  } catch (const std::exception& e) {
    errorStatus().set(e, prefix());
  }
  return position_;
}

Level FileManager::insert() {
  Level level = doInsert(true);
  return level == Level::Benign ? level : named(level);
}
Level FileManager::tryInsert() { return named(doInsert(false)); }

Level FileManager::queueInsert() {
  try {
    requireOpen();
    Connection& connection = Database::connection();
    if (!connection.queuesAdds() || hasNumberedFields(record_.layout())) return tryInsert();
    Statement& st = addStatement();
    bindAdd(st);
    std::uint64_t ticket = connection.queueAdd(st);
    st.reset();
    queued_.push_back({ticket, record_.image()});
    errorStatus().clear();
    return Level::Benign;
  } catch (const std::exception& e) {
    return named(failed(e, false));
  }
}

std::vector<FileManager::QueuedRecord> FileManager::takeQueued() {
  std::vector<Sent> sent;
  sent.swap(queued_);
  std::vector<QueuedRecord> outcomes;
  outcomes.reserve(sent.size());
  for (Sent& s : sent) {
    QueuedRecord& r = outcomes.emplace_back();
    r.image = std::move(s.image);
    QueuedAdd outcome;
    try {
      outcome = Database::connection().takeQueued(s.ticket);
    } catch (const std::exception& e) {
      outcome.failure = DbError(DbErrorKind::Other, e.what());
    }
    r.added = outcome.added && !outcome.failure;
    r.position = outcome.rowId;
    if (outcome.failure) r.status.set(*outcome.failure, prefix());
    else if (!r.added)
      r.status.set(ErrorCode::DuplicateKey, prefix(), "duplicate key value violates a unique index of " + prefix());
  }
  return outcomes;
}

Level FileManager::doUpdate(bool reporting) {
  try {
    requireOpen();
    if (position_ == kUnresolved) resolvePosition();
    if (position_ == 0) {
      errorStatus().set(ErrorCode::NoCurrentRecord, prefix());
      return reporting ? report(Level::Notify) : Level::Notify;
    }
    std::vector<int> all(record_.layout().fields.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    if (!writeFields(kUpdateSlot, all)) return reporting ? report(Level::Notify) : Level::Notify;
    return Level::Benign;
  } catch (const std::exception& e) {
    return failed(e, reporting);
  }
}

Level FileManager::tryUpdateAt(std::int64_t position, const Key& same) {
  try {
    requireOpen();
    position_ = position;
    const std::vector<int>& kept = same.desc().fields;
    std::vector<int> written;
    for (int i = 0; i < static_cast<int>(record_.layout().fields.size()); ++i)
      if (std::find(kept.begin(), kept.end(), i) == kept.end()) written.push_back(i);
    if (!writeFields(kUpdateKeptSlot + same.index(), written)) return Level::Notify;
    return Level::Benign;
  } catch (const std::exception& e) {
    return failed(e, false);
  }
}

// False when the row is no longer there (another user removed it since it was read): nothing
// was written, and the status says so.
bool FileManager::writeFields(int slot, const std::vector<int>& fields) {
  const FileLayout& layout = record_.layout();
  Statement& st = prepared(slot, [&] {
    std::vector<std::string> sets;
    for (int i : fields) sets.push_back(layout.fields[static_cast<std::size_t>(i)].name + " = ?");
    return "UPDATE " + prefix() + " SET " + joined(sets, ", ") + " WHERE _rid = ?";
  });
  int n = 1;
  for (int i : fields) bindField(st, n++, i);
  st.bind(n, position_);
  st.step();
  bool written = st.rowsChanged() > 0;
  st.reset();
  if (!written) {
    errorStatus().set(ErrorCode::RecordNotFound, prefix(),
                      "otro usuario borro el registro despues de que se leyo; no se grabo nada.");
    return false;
  }
  errorStatus().clear();
  return true;
}

Level FileManager::update() { return named(doUpdate(true)); }
Level FileManager::tryUpdate() { return named(doUpdate(false)); }

Level FileManager::doRemove(bool reporting) {
  try {
    requireOpen();
    if (position_ == kUnresolved) resolvePosition();
    if (position_ == 0) {
      errorStatus().set(ErrorCode::NoCurrentRecord, prefix());
      return reporting ? report(Level::Notify) : Level::Notify;
    }
    Statement& st = prepared(kDeleteSlot, [&] { return "DELETE FROM " + prefix() + " WHERE _rid = ?"; });
    st.bind(1, position_);
    st.step();
    st.reset();
    position_ = 0;
    errorStatus().clear();
    return Level::Benign;
  } catch (const std::exception& e) {
    return failed(e, reporting);
  }
}

Level FileManager::remove() { return named(doRemove(true)); }
Level FileManager::tryRemove() { return named(doRemove(false)); }

Level FileManager::sql(const SqlText& statement) {
  cursor_ = std::make_unique<Cursor>();
  cursor_->anchor = Cursor::Anchor::Sql;
  try {
    auto st = Database::connection().prepare(statement.parameterized());
    auto params = statement.parameters();
    for (std::size_t i = 0; i < params.size(); ++i) st->bind(static_cast<int>(i) + 1, params[i]);
    cursor_->pending = st->step();
    mapColumns(*st, record_.layout(), cursor_->columnToField);
    cursor_->statement = std::move(st);
    errorStatus().clear();
    return Level::Benign;
  } catch (const std::exception& e) {
    errorStatus().set(e, prefix());
    cursor_.reset();
    return Level::Notify;
  }
}

Level FileManager::reget(std::int64_t position) { return readAt(position, false); }
Level FileManager::regetForWrite(std::int64_t position) { return readAt(position, true); }

Level FileManager::readAt(std::int64_t position, bool forWrite) {
  try {
    requireOpen();
    bool locking = forWrite && Database::connection().dialect() == Dialect::PostgreSQL;
    Statement& st = prepared(locking ? kLockedRegetSlot : kRegetSlot, [&] {
      return "/*row*/SELECT " + columnList(record_.layout()) + " FROM " + prefix() + " WHERE _rid = ?" +
             (locking ? " FOR UPDATE" : "");
    });
    st.bind(1, position);
    if (!st.step()) {
      st.reset();
      errorStatus().set(ErrorCode::RecordNotFound, prefix());
      return Level::Notify;
    }
    loadRow(st, 1);
    st.reset();
    return Level::Benign;
  } catch (const std::exception& e) {
    return failed(e, false);
  }
}

long FileManager::records() {
  try {
    Statement& st = prepared(kCountSlot, [&] { return "SELECT COUNT(*) FROM " + prefix(); });
    long n = st.step() ? static_cast<long>(valueToInt(st.column(0))) : 0;
    st.reset();
    return n;
  } catch (const std::exception& e) {
    failed(e, false);
    return 0;
  }
}

Level RelationManager::open() {
  Level l = file_.open();
  if (l != Level::Benign) return l;
  for (auto& r : relations_) r.child->file().open();
  return Level::Benign;
}

Level RelationManager::close() {
  for (auto& r : relations_) r.child->file().close();
  return file_.close();
}

namespace {

// The row ids of the children of `parent` in a relation, at most `limit` of them (0: all).
std::vector<std::int64_t> childRows(const RelationManager::Relation& relation, const Record& parent, int limit) {
  FileManager& child = relation.child->file();
  const Record& rec = child.buffer();
  const KeyDesc& key = rec.layout().keys[static_cast<std::size_t>(relation.childKey)];
  SqlText stmt = SqlText("SELECT _rid FROM ") + child.prefix() + " WHERE ";
  for (std::size_t i = 0; i < relation.parentFields.size(); ++i) {
    const auto& cf = rec.layout().fields[static_cast<std::size_t>(key.fields[i])];
    stmt += SqlText(i ? " AND " : "") + cf.name + " = " + SqlText::literal(valueToText(parent.value(relation.parentFields[i])));
  }
  if (limit > 0) stmt += " LIMIT " + std::to_string(limit);
  auto st = Database::connection().prepare(stmt.parameterized());
  auto params = stmt.parameters();
  for (std::size_t i = 0; i < params.size(); ++i) st->bind(static_cast<int>(i) + 1, params[i]);
  std::vector<std::int64_t> ids;
  while (st->step()) ids.push_back(valueToInt(st->column(0)));
  return ids;
}

void refuseForChildren(const std::string& parent, const std::string& child) {
  errorStatus().set(ErrorCode::RelatedRecords, parent, "Existen registros relacionados en " + child);
}

// Keeps the stored record in the check; false when it is no longer the record expected.
bool stillExpected(RelationManager::StoredCheck& check, const std::vector<unsigned char>& stored) {
  check.stored = stored;
  check.changed = !check.expected.empty() && stored != check.expected;
  if (check.changed) errorStatus().clear();
  return !check.changed;
}

}  // namespace

bool RelationManager::hasChildren(const Relation& relation, const Record& parent) {
  return !childRows(relation, parent, 1).empty();
}

Level RelationManager::removeChildren(const Relation& relation) {
  FileManager& child = relation.child->file();
  Record& parent = file_.buffer();
  Record& rec = child.buffer();
  const KeyDesc& key = rec.layout().keys[static_cast<std::size_t>(relation.childKey)];
  std::vector<std::int64_t> ids = childRows(relation, parent, 0);
  if (ids.empty()) return Level::Benign;
  if (relation.onDelete == OnDelete::Restrict) {
    refuseForChildren(file_.prefix(), child.prefix());
    return Level::Notify;
  }
  for (auto id : ids) {
    if (child.reget(id) != Level::Benign) continue;
    Level l = relation.onDelete == OnDelete::Cascade ? relation.child->remove(false) : Level::Benign;
    if (relation.onDelete == OnDelete::Clear) {
      for (std::size_t i = 0; i < relation.parentFields.size(); ++i) rec.setText(key.fields[i], "");
      l = child.tryUpdate();
    }
    if (l != Level::Benign) return l;
  }
  return Level::Benign;
}

// The stored record is read again, locked for the write, so that what another user wrote since
// it was read is neither written over unseen nor missed by the relation rules.
Level RelationManager::update(bool reporting, StoredCheck* check) {
  try {
    Transaction tx;
    Record& rec = file_.buffer();
    const std::vector<unsigned char> edited = rec.image();
    if (file_.position() != 0 && file_.regetForWrite(file_.position()) == Level::Benign) {
      const Record stored = rec;
      rec.setImage(edited);
      if (check && !stillExpected(*check, stored.image())) return Level::Notify;
      for (const auto& r : relations_) {
        if (!r.restrictKeyChange) continue;
        bool changed = false;
        for (int f : r.parentFields) changed = changed || stored.value(f) != rec.value(f);
        if (changed && hasChildren(r, stored)) {
          refuseForChildren(file_.prefix(), r.child->file().prefix());
          if (reporting) defaultErrorManager().throwFileError(errorStatus().code, file_.prefix());
          return Level::Notify;
        }
      }
    }
    rec.setImage(edited);
    Level l = reporting ? file_.update() : file_.tryUpdate();
    if (l == Level::Benign) tx.commit();
    return l;
  } catch (const std::exception& e) {
    errorStatus().set(e, file_.prefix());
    return file_.named(Level::Fatal);
  }
}

Level RelationManager::remove(bool reporting, StoredCheck* check) {
  try {
    Transaction tx;
    std::int64_t position = file_.position();
    if (check && position != 0) {
      // A record removed since it was read is refused like its update: its key may be another's now.
      Record& rec = file_.buffer();
      const std::vector<unsigned char> shown = rec.image();
      Level found = file_.regetForWrite(position);
      bool unchanged = found == Level::Benign && stillExpected(*check, rec.image());
      rec.setImage(shown);
      if (found != Level::Benign) return file_.named(found);
      if (!unchanged) return Level::Notify;
    }
    for (const auto& r : relations_) {
      if (r.onDelete == OnDelete::None) continue;
      Level l = removeChildren(r);
      if (l != Level::Benign) {
        if (reporting) defaultErrorManager().throwFileError(errorStatus().code, file_.prefix());
        return l;
      }
    }
    if (file_.position() != position) file_.reget(position);
    Level l = reporting ? file_.remove() : file_.tryRemove();
    if (l == Level::Benign) tx.commit();
    return l;
  } catch (const std::exception& e) {
    errorStatus().set(e, file_.prefix());
    return file_.named(Level::Fatal);
  }
}

}  // namespace qt1cv
