#include "runtime/data/database.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "runtime/core/text.h"

namespace qt1cv {

namespace {

struct State {
  std::mutex mutex;
  DatabaseConfig config;
  bool configured = false;
  std::atomic<long> generation{0};
  std::map<std::string, FileLayout> layouts;
  std::set<std::string> made;  // prefixes whose schema exists in this generation
};

State& state() {
  static State s;
  return s;
}

struct ThreadConnection {
  std::unique_ptr<Connection> connection;
  long generation = -1;
};
thread_local ThreadConnection threadConnection;

std::string lowerName(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// PostgreSQL's collation of the columns that compare without regard to case (ICU, letters equal
// whatever their case, accents still count).
constexpr const char* kNoCaseCollation = "qt1cv_nocase";

bool hasNoCaseColumn(const FileLayout& layout) {
  return std::any_of(layout.fields.begin(), layout.fields.end(), [](const FieldDesc& f) { return f.noCase; });
}

std::string createNoCaseCollationSql() {
  return std::string("CREATE COLLATION IF NOT EXISTS ") + kNoCaseCollation +
         " (provider = icu, locale = 'und-u-ks-level2', deterministic = false)";
}

std::string createTableSql(const FileLayout& layout, Dialect dialect) {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + layout.prefix + " (_rid ";
  sql += dialect == Dialect::SQLite ? "INTEGER PRIMARY KEY" : "BIGSERIAL PRIMARY KEY";
  for (const auto& f : layout.fields) sql += ", " + f.name + " " + Database::columnType(f, dialect);
  return sql + ")";
}

std::string keyColumn(const FieldDesc& f, bool noCase, Dialect dialect) {
  if (!noCase || (f.type != FieldType::CString && f.type != FieldType::String)) return f.name;
  return dialect == Dialect::SQLite ? f.name + " COLLATE NOCASE" : "lower(" + f.name + ")";
}

std::string indexName(const FileLayout& layout, const std::string& suffix) { return layout.prefix + "_" + suffix; }

std::string createIndexSql(const FileLayout& layout, const KeyDesc& key, Dialect dialect) {
  std::string sql = std::string("CREATE ") + (key.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
                    indexName(layout, key.name) + " ON " + layout.prefix + " (";
  for (std::size_t i = 0; i < key.fields.size(); ++i) {
    if (i) sql += ", ";
    sql += keyColumn(layout.fields[static_cast<std::size_t>(key.fields[i])], key.noCase, dialect);
  }
  if (!key.unique) sql += ", _rid";
  return sql + ")";
}

// One statement that brings a table up to its layout.
struct SchemaChange {
  std::string what;  // for the message to a user who may not make it
  std::string sql;
  bool numbersUnique = false;  // may meet numbers given twice by an older version
};

// A numbered field is unique even where no key of the file says so: a number given twice is
// refused by the database itself.
std::vector<int> fieldsToNumberUniquely(const FileLayout& layout) {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(layout.fields.size()); ++i) {
    if (!layout.fields[static_cast<std::size_t>(i)].autoNumber) continue;
    bool keyed = std::any_of(layout.keys.begin(), layout.keys.end(),
                             [&](const KeyDesc& k) { return k.unique && k.fields == std::vector<int>{i}; });
    if (!keyed) out.push_back(i);
  }
  return out;
}

// What the table of `layout` lacks: nothing when it is up to date, so that a start runs no DDL.
std::vector<SchemaChange> missingSchema(Connection& c, const FileLayout& layout) {
  Dialect d = c.dialect();
  std::vector<SchemaChange> changes;
  std::set<std::string> indexes;
  if (c.tableExists(layout.prefix)) {
    // A table made by an older layout gets the columns it lacks.
    std::set<std::string> have;
    for (auto& col : c.tableColumns(layout.prefix)) have.insert(lowerName(col));
    for (const auto& f : layout.fields)
      if (!have.count(lowerName(f.name)))
        changes.push_back({"the column " + f.name,
                           "ALTER TABLE " + layout.prefix + " ADD COLUMN " + f.name + " " + Database::columnType(f, d)});
    for (auto& index : c.tableIndexes(layout.prefix)) indexes.insert(lowerName(index));
  } else {
    if (d == Dialect::PostgreSQL && hasNoCaseColumn(layout))
      changes.push_back({"the collation " + std::string(kNoCaseCollation), createNoCaseCollationSql()});
    changes.push_back({"the table", createTableSql(layout, d)});
  }
  for (const auto& k : layout.keys)
    if (!indexes.count(lowerName(indexName(layout, k.name))))
      changes.push_back({"the key " + k.name, createIndexSql(layout, k, d)});
  for (int i : fieldsToNumberUniquely(layout)) {
    const std::string& field = layout.fields[static_cast<std::size_t>(i)].name;
    std::string name = indexName(layout, field + "_NUM");
    if (!indexes.count(lowerName(name)))
      changes.push_back({"the unique numbers of " + field,
                         "CREATE UNIQUE INDEX IF NOT EXISTS " + name + " ON " + layout.prefix + " (" + field + ")", true});
  }
  return changes;
}

void makeChange(Connection& c, const FileLayout& layout, const SchemaChange& change) {
  if (!change.numbersUnique) return c.execute(change.sql);
  try {
    Transaction tx;  // a refusal leaves an outer transaction usable
    c.execute(change.sql);
    tx.commit();
  } catch (const DbError& e) {
    if (e.kind() != DbErrorKind::DuplicateKey) throw;
    // Numbers given twice by an older version stay as they are, and so does the file's use.
    std::cerr << "qt1cv: " << layout.prefix << " holds numbers given twice; " << change.what
              << " are kept once they are mended\n";
  }
}

// Brings the table up to its layout; only a user who may change the schema (its owner) makes a
// change, anybody else is refused with what is missing. True when something was made.
bool makeSchema(Connection& c, const FileLayout& layout) {
  std::vector<SchemaChange> changes = missingSchema(c, layout);
  if (changes.empty()) return false;
  if (!c.mayChangeSchema()) {
    throw DbError(DbErrorKind::Other, "the database lacks " + changes.front().what + " of " + layout.prefix +
                                          "; its owner brings it up to date with qt1cv --init-database");
  }
  for (const auto& change : changes) makeChange(c, layout, change);
  return true;
}

}  // namespace

void Database::configure(const DatabaseConfig& config) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.config = config;
  s.configured = true;
  ++s.generation;
  s.made.clear();
}

const DatabaseConfig& Database::config() { return state().config; }
bool Database::configured() { return state().configured; }

long Database::generation() { return state().generation.load(); }

Connection& Database::connection() {
  State& s = state();
  // The common case, once per statement: this thread's connection to the current database.
  ThreadConnection& mine = threadConnection;
  if (mine.connection && mine.generation == s.generation.load()) return *mine.connection;
  DatabaseConfig config;
  long generation;
  {
    std::lock_guard lock(s.mutex);
    if (!s.configured) throw DbError(DbErrorKind::Other, "no database configured");
    config = s.config;
    generation = s.generation;
  }
  ThreadConnection& tc = threadConnection;
  if (!tc.connection || tc.generation != generation) {
    tc.connection.reset();
    tc.connection = config.kind == DatabaseConfig::Kind::SQLite ? openSqlite(config.location) : openPostgres(config.location);
    tc.generation = generation;
  }
  return *tc.connection;
}

void Database::closeThreadConnection() { threadConnection.connection.reset(); }

void Database::registerLayout(const FileLayout& layout) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.layouts[layout.prefix] = layout;
}

bool Database::ensureSchema(const FileLayout& layout) {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    if (s.made.count(layout.prefix)) return false;
  }
  Connection& c = connection();
  // Schema changes of several threads at once are serialised here.
  static std::mutex schemaMutex;
  std::lock_guard schemaLock(schemaMutex);
  {
    std::lock_guard lock(s.mutex);
    if (s.made.count(layout.prefix)) return false;
  }
  bool changed = makeSchema(c, layout);
  std::lock_guard lock(s.mutex);
  s.made.insert(layout.prefix);
  return changed;
}

bool Database::ensureAllSchemas() {
  bool changed = false;
  for (auto& l : registeredLayouts()) changed = ensureSchema(l) || changed;
  return changed;
}

std::vector<FileLayout> Database::registeredLayouts() {
  std::lock_guard lock(state().mutex);
  std::vector<FileLayout> layouts;
  for (auto& [prefix, layout] : state().layouts) layouts.push_back(layout);
  return layouts;
}

void Database::resetSchemaCache() {
  std::lock_guard lock(state().mutex);
  state().made.clear();
}

std::string Database::columnType(const FieldDesc& f, Dialect dialect) {
  bool lite = dialect == Dialect::SQLite;
  switch (f.type) {
    case FieldType::CString:
    case FieldType::String:
      if (f.noCase) return lite ? "TEXT COLLATE NOCASE" : "TEXT COLLATE " + std::string(kNoCaseCollation);
      return lite ? "TEXT" : "TEXT COLLATE \"C\"";
    case FieldType::Byte:
    case FieldType::Short: return lite ? "INTEGER" : "SMALLINT";
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time: return lite ? "INTEGER" : "INTEGER";
    case FieldType::Real: return lite ? "REAL" : "DOUBLE PRECISION";
    case FieldType::Decimal:
      return lite ? "NUMERIC" : "NUMERIC(" + std::to_string(f.precision) + "," + std::to_string(f.scale) + ")";
    case FieldType::Reserved: return lite ? "BLOB" : "BYTEA";
  }
  return "TEXT";
}

// Transactions nest: the outermost begins and commits, inner ones are savepoints.
thread_local int transactionDepth = 0;
thread_local long transactionSerial = 0;
thread_local std::vector<std::pair<const void*, std::function<void(bool)>>> endingWork;

// The work kept for the end, done once: anything it starts itself waits for the next transaction.
void runEndingWork(bool committing) {
  auto work = std::move(endingWork);
  endingWork.clear();
  for (auto& [owner, ending] : work) {
    try {
      ending(committing);
    } catch (...) {
    }
  }
}

bool Transaction::open() { return transactionDepth > 0; }
long Transaction::serial() { return transactionSerial; }

void Transaction::whenEnding(const void* owner, std::function<void(bool)> ending) {
  forget(owner);
  endingWork.emplace_back(owner, std::move(ending));
}

void Transaction::forget(const void* owner) {
  std::erase_if(endingWork, [&](const auto& w) { return w.first == owner; });
}

Transaction::Transaction() : depth_(transactionDepth) {
  Connection& c = Database::connection();
  if (depth_ == 0) {
    c.begin();
    ++transactionSerial;
  } else {
    c.execute("SAVEPOINT qt1cv_" + std::to_string(depth_));
  }
  ++transactionDepth;
}

Transaction::~Transaction() {
  if (!open_) return;
  --transactionDepth;
  try {
    Connection& c = Database::connection();
    if (depth_ == 0) {
      runEndingWork(false);
      c.rollback();
    } else {
      c.execute("ROLLBACK TO SAVEPOINT qt1cv_" + std::to_string(depth_));
      c.execute("RELEASE SAVEPOINT qt1cv_" + std::to_string(depth_));
    }
  } catch (...) {
  }
}

void Transaction::commit() {
  Connection& c = Database::connection();
  if (depth_ == 0) {
    runEndingWork(true);
    c.commit();
  } else {
    c.execute("RELEASE SAVEPOINT qt1cv_" + std::to_string(depth_));
  }
  open_ = false;
  --transactionDepth;
}

ReadSnapshot::ReadSnapshot() {
  Connection& c = Database::connection();
  if (transactionDepth != 0 || c.dialect() != Dialect::SQLite) return;
  c.execute("BEGIN DEFERRED");
  open_ = true;
}

ReadSnapshot::~ReadSnapshot() {
  if (!open_) return;
  try {
    Database::connection().execute("COMMIT");
  } catch (...) {
  }
}

StatementGuard::StatementGuard() {
  if (Database::connection().dialect() == Dialect::PostgreSQL) savepoint_.emplace();
}

void StatementGuard::keep() {
  if (savepoint_) savepoint_->commit();
}

}  // namespace qt1cv
