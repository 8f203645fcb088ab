// A file manager's life and its statements: opening and closing it, its status and reports,
// the statements it keeps, the reads of one record (by key, at a position) and SQL pass-through.
#include "runtime/data/file_manager.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <unordered_map>

#include "runtime/data/database.h"
#include "runtime/data/file_manager_internals.h"

namespace qt1cv {

using file_manager_internals::columnList;
using file_manager_internals::joined;
using file_manager_internals::KeySql;
using file_manager_internals::keySql;
using file_manager_internals::kCountSlot;
using file_manager_internals::kFetchSlot;
using file_manager_internals::kInsertSlot;
using file_manager_internals::kLockedRegetSlot;
using file_manager_internals::kRegetSlot;

namespace {

bool hasNumberedFields(const FileLayout& layout) {
  return std::any_of(layout.fields.begin(), layout.fields.end(), [](const FieldDesc& f) { return f.autoNumber; });
}

std::string lowerName(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// The buffer is held by reference, so it must outlive the manager. Whether the layout numbers
// fields is worked out once, here.
FileManager::FileManager(Record& buffer) : record_(buffer), numbered_(hasNumberedFields(buffer.layout())) {}
FileManager::~FileManager() {
  // While endingKept_ is set, the transaction's end still has this manager to see to; it must be
  // withdrawn before the object is gone.
  if (endingKept_) Transaction::forget(this);
}

Level FileManager::open() {
  try {
    // The schema comes before the count: an open that fails leaves openCount_ as it was and needs
    // no close.
    Database::ensureSchema(record_.layout());
  } catch (const std::exception& e) {
    return failed(e, true);
  }
  ++openCount_;
  return Level::Benign;
}

Level FileManager::close() {
  // A close without an open changes nothing, so the count never falls below zero.
  if (openCount_ == 0) return Level::Notify;
  if (--openCount_ == 0) {
    cursor_.reset();
    // addKept_ points into statements_, so it is nulled before its target is destroyed. After two
    // opens the first close only takes the count from 2 to 1 and keeps the cursor and statements.
    addKept_ = nullptr;
    statements_.clear();
    conditioned_.clear();
  }
  return Level::Benign;
}

Level FileManager::named(Level level) const {
  // The key comes from the buffer as it stands now. A record already named, such as the one
  // fetchByKey looked for, is kept.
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
  // A duplicate key is an answer for the caller to handle, so it comes back as Notify and is not
  // shown, even when reporting is asked for.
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
  // Ensured again because open() did it under the earlier configuration, and the file may stay
  // open across the change.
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
  // The SQL text is built only on a miss. If preparing throws, the cache is still unchanged.
  auto st = Database::connection().prepare(build());
  // Taken before the move: only the pointer changes hands, so the reference stays good while the
  // entry is kept.
  Statement& ref = *st;
  cache[id] = std::move(st);
  return ref;
}

}  // namespace

Statement* FileManager::keptStatement(int slot) {
  // Must precede the lookup, or a statement of an earlier connection could be found and run.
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
  // At 64 entries the whole cache goes, before the lookup. A Statement& from an earlier call must
  // therefore not be used after this one.
  if (conditioned_.size() >= kMostConditioned) {
    conditioned_.clear();
    unjoinable_.clear();
  }
  // The '\0' keeps slot and condition apart: without it slot 1 with "2=2" and slot 12 with "=2"
  // would share the key "12=2".
  return kept(conditioned_, std::to_string(slot) + '\0' + condition, build);
}

// Every field is written from its column as the driver holds it: nothing else of the buffer
// needs clearing, and no value is copied on the way.
void FileManager::loadRow(Statement& st, int firstColumn) {
  // Column 0 holds the row id. Callers pass 1 as firstColumn, so field 0 is read from column 1,
  // field 1 from column 2, in layout order.
  position_ = viewToInt(st.columnView(0));
  int n = static_cast<int>(record_.layout().fields.size());
  for (int i = 0; i < n; ++i) record_.load(i, st.columnView(firstColumn + i));
}

// Field `field` of the buffer as parameter `index`, bound where it lies (or in the field's own
// scratch text): good until the statement has run, since neither changes before.
void FileManager::bindField(Statement& st, int index, int field) {
  // Sized for all fields at once: growing it field by field could move texts that are already
  // bound.
  if (scratch_.size() != record_.layout().fields.size()) scratch_.resize(record_.layout().fields.size());
  st.bindView(index, record_.view(field, scratch_[static_cast<std::size_t>(field)]));
}

void FileManager::notOpen() const { throw DbError(DbErrorKind::Other, prefix() + " is not open"); }

Level FileManager::fetchByKey(const Key& key, bool reporting) {
  try {
    // Thrown inside the try, so a closed file leaves through failed() like a database failure.
    requireOpen();
    // One statement is kept for each key, its slot offset by the key's index.
    Statement& st = prepared(kFetchSlot + key.index(), [&] {
      Dialect d = Database::connection().dialect();
      KeySql k = keySql(record_.layout(), key.desc(), d);
      std::vector<std::string> conds;
      // On PostgreSQL a noCase key has its value lowered by the database. A key of two columns a
      // and b otherwise gives "a = ? AND b = ?".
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
      // Named after the status is set, and by the key searched with; named() alone would use the
      // file's first key.
      errorStatus().record = keyText(record_, key.index());
      return reporting ? report(Level::Notify) : Level::Notify;
    }
    // Loaded before the reset, since the fields are read from the row the statement still holds.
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

// The next row of a pass-through statement into the buffer, columns matched to fields by name.
void mapColumns(Statement& st, const FileLayout& layout, std::vector<int>& columnToField) {
  // Each column gets a field index, -2 for the row id or -1 when no field has its name. Case and a
  // table prefix are ignored, so "CNV.Name" matches the field "NAME".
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

Level FileManager::sql(const SqlText& statement) {
  // Replaces the cursor of an earlier set or statement at once, even if the new statement then
  // fails.
  cursor_ = std::make_unique<Cursor>();
  cursor_->anchor = Cursor::Anchor::Sql;
  try {
    auto st = Database::connection().prepare(statement.parameterized());
    auto params = statement.parameters();
    for (std::size_t i = 0; i < params.size(); ++i) st->bind(static_cast<int>(i) + 1, params[i]);
    // The first step is made here, so a refusal shows now and not at the first next(); `pending`
    // records that a row is already waiting.
    cursor_->pending = st->step();
    mapColumns(*st, record_.layout(), cursor_->columnToField);
    cursor_->statement = std::move(st);
    errorStatus().clear();
    return Level::Benign;
  } catch (const std::exception& e) {
    errorStatus().set(e, prefix());
    // Drops the half-made cursor, leaving no rows of a failed statement to read.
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
    // The locking text differs by FOR UPDATE, so it has a slot of its own; elsewhere both kinds of
    // read share one statement.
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
    // A failure also returns 0, like an empty file; the cause is left in errorStatus() and not
    // reported.
    failed(e, false);
    return 0;
  }
}

}  // namespace qt1cv
