// The embedded database: one SQLite file in WAL mode, one connection per thread.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "runtime/data/driver.h"
#include "runtime/data/lock_wait.h"

namespace qt1cv {

namespace {

// Turns an SQLite failure into a DbError and never returns. It reads the code and message from the
// connection, so it must run before another call on that connection replaces them; without a
// connection, rc alone supplies both.
[[noreturn]] void fail(sqlite3* db, int rc) {
  int extended = db ? sqlite3_extended_errcode(db) : rc;
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  DbErrorKind kind = DbErrorKind::Other;
  // Only the extended code tells a duplicate from other constraint failures, so a NOT NULL
  // violation stays Other. The masks below reduce an extended code to its primary one:
  // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY. Unknown tables and columns
  // share the plain SQLITE_ERROR code with bad syntax, so only the message text separates them.
  if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) kind = DbErrorKind::DuplicateKey;
  else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) kind = DbErrorKind::Busy;
  else if (rc == SQLITE_ERROR && message.find("syntax") != std::string::npos) kind = DbErrorKind::Syntax;
  else if (rc == SQLITE_ERROR && (message.find("no such") != std::string::npos)) kind = DbErrorKind::Syntax;
  throw DbError(kind, message, std::to_string(extended));
}

// True when the database keeps its texts in UTF-8, the encoding of the texts bound to it.
bool keptInUtf8(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &st, nullptr) != SQLITE_OK) return false;
  bool utf8 = false;
  if (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* encoding = sqlite3_column_text(st, 0);
    utf8 = encoding && std::strcmp(reinterpret_cast<const char*>(encoding), "UTF-8") == 0;
  }
  sqlite3_finalize(st);
  return utf8;
}

// Ends the lock wait of a call, if it waited, on every way out of it.
struct WaitOver {
  LockWait& wait;
  ~WaitOver() { wait.over(); }
};

// SQLite's busy handler: the lock another connection holds is waited for up to the limit.
int waitForLock(void* wait, int attempt) { return static_cast<LockWait*>(wait)->again(attempt) ? 1 : 0; }

// The tables a statement reads and writes, by their number in the connection's reads,
// as SQLite's authorizer names them while it prepares the statement (the statements of the
// triggers it fires included).
struct TablesTouched {
  std::vector<int> read, written;
  bool touchesAll = false;  // anything but reading, adding, changing or removing rows
};

class ReadStatement;

// The reads of a connection: those that have begun and not ended, each yielding its rows straight
// from the database while nothing it reads is written, and the statements of those gone, kept for
// the next read of the same text. A write on the connection that touches a table a read in
// progress reads first takes the rest of that read whole, so that what a read yields is what the
// tables held at its first step. So does the end of the transaction: no read goes on past it
// (the connection would keep the snapshot of the transaction as long as it did).
class ConnectionReads {
 public:
  // What the statements prepared meanwhile touch goes into `touched`; none while null.
  void collectInto(TablesTouched* touched) { collecting_ = touched; }
  static int authorize(void* self, int action, const char* first, const char*, const char*, const char*) {
    auto* reads = static_cast<ConnectionReads*>(self);
    if (reads->collecting_) reads->note(action, first);
    return SQLITE_OK;
  }

  bool any() const { return !reads_.empty(); }
  void begun(ReadStatement* read) { reads_.push_back(read); }
  void ended(ReadStatement* read) { reads_.erase(std::remove(reads_.begin(), reads_.end(), read), reads_.end()); }
  // Before a statement that writes `touched` runs.
  void beforeWrite(const TablesTouched& touched);
  // Before the transaction ends, or anything else runs whose writes are not known.
  void takeAllWhole();

  // Reads whose statement is gone stay prepared for the next read of the same text (a loop runs
  // the same few reads again and again), reset and with no value bound, until the connection
  // closes.
  struct Idle {
    std::string sql;
    sqlite3_stmt* st;
    TablesTouched touched;
  };
  std::optional<Idle> takeIdle(const std::string& sql) {
    auto it = std::find_if(idle_.begin(), idle_.end(), [&](const Idle& i) { return i.sql == sql; });
    if (it == idle_.end()) return std::nullopt;
    Idle idle = std::move(*it);
    idle_.erase(it);
    return idle;
  }
  void keepIdle(Idle idle) {
    constexpr std::size_t kMostIdle = 16;
    if (closed_) return static_cast<void>(sqlite3_finalize(idle.st));
    if (idle_.size() == kMostIdle) {
      sqlite3_finalize(idle_.front().st);
      idle_.erase(idle_.begin());
    }
    idle_.push_back(std::move(idle));
  }
  // When the schema may change: a read prepared again then is refused as it is prepared.
  void dropIdle() {
    for (Idle& idle : idle_) sqlite3_finalize(idle.st);
    idle_.clear();
  }
  void close() {
    dropIdle();
    closed_ = true;
  }

 private:
  void note(int action, const char* table) {
    TablesTouched& t = *collecting_;
    switch (action) {
      case SQLITE_SELECT:
      case SQLITE_FUNCTION:
      case SQLITE_RECURSIVE: return;
      case SQLITE_READ: return add(t.read, table);
      case SQLITE_INSERT:
      case SQLITE_UPDATE:
      case SQLITE_DELETE: return add(t.written, table);
      default: t.touchesAll = true;
    }
  }
  // The number of `table` (SQLite's table names know no case).
  int tableNumber(std::string_view table) {
    std::string name(table);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = std::find(tables_.begin(), tables_.end(), name);
    if (it != tables_.end()) return static_cast<int>(it - tables_.begin());
    tables_.push_back(std::move(name));
    return static_cast<int>(tables_.size() - 1);
  }
  // A read names its table once per column: the last one is known at once.
  void add(std::vector<int>& tables, const char* table) {
    if (!table) return;
    if (last_ != table) {
      last_ = table;
      lastNumber_ = tableNumber(table);
    }
    if (std::find(tables.begin(), tables.end(), lastNumber_) == tables.end()) tables.push_back(lastNumber_);
  }

  std::vector<std::string> tables_;  // by number, in lower case
  std::string last_;  // the table named last, as named
  int lastNumber_ = 0;
  std::vector<ReadStatement*> reads_;
  TablesTouched* collecting_ = nullptr;
  std::vector<Idle> idle_;  // the oldest first
  bool closed_ = false;
};

class SqliteStatement : public Statement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* st, std::shared_ptr<LockWait> wait, std::shared_ptr<ConnectionReads> reads,
                  TablesTouched touched)
      : db_(db), st_(st), wait_(std::move(wait)), reads_(std::move(reads)), touched_(std::move(touched)),
        readOnly_(sqlite3_stmt_readonly(st) != 0), mayWrite_(!readOnly_ || sqlite3_column_count(st) == 0) {}
  ~SqliteStatement() override { sqlite3_finalize(st_); }

  // The statement, reset and with no value bound, for another; this one is done.
  sqlite3_stmt* release() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    return std::exchange(st_, nullptr);
  }

  // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy texts and blobs, so the caller's
  // value may go away after the call.
  void bind(int index, const Value& v) override {
    int rc = SQLITE_OK;
    if (auto i = std::get_if<std::int64_t>(&v)) rc = sqlite3_bind_int64(st_, index, *i);
    else if (auto d = std::get_if<double>(&v)) rc = sqlite3_bind_double(st_, index, *d);
    else if (auto s = std::get_if<std::string>(&v)) rc = sqlite3_bind_text(st_, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    else if (auto b = std::get_if<Blob>(&v)) rc = sqlite3_bind_blob(st_, index, b->bytes.data(), static_cast<int>(b->bytes.size()), SQLITE_TRANSIENT);
    else rc = sqlite3_bind_null(st_, index);
    if (rc != SQLITE_OK) fail(db_, rc);
  }

  // SQLITE_STATIC makes SQLite keep the pointer and copy nothing, so the viewed bytes must stay in
  // place and unchanged while the statement may still run with them.
  void bindView(int index, const ValueView& v) override {
    static const char empty = 0;  // an empty text or blob, not a null
    // SQLite binds NULL when given a null pointer, whatever the size, so an empty view without
    // data points at a static byte with size 0.
    const char* data = v.bytes.data() ? v.bytes.data() : &empty;
    const int size = static_cast<int>(v.bytes.size());
    int rc = SQLITE_OK;
    switch (v.kind) {
      case ValueView::Kind::Integer: rc = sqlite3_bind_int64(st_, index, v.integer); break;
      case ValueView::Kind::Real: rc = sqlite3_bind_double(st_, index, v.real); break;
      case ValueView::Kind::Text: rc = sqlite3_bind_text(st_, index, data, size, SQLITE_STATIC); break;
      case ValueView::Kind::Bytes: rc = sqlite3_bind_blob(st_, index, data, size, SQLITE_STATIC); break;
      case ValueView::Kind::Null: rc = sqlite3_bind_null(st_, index); break;
    }
    if (rc != SQLITE_OK) fail(db_, rc);
  }

  // A row's parameters in one call, each bound as bindView binds it.
  void bindViews(int first, const ValueView* values, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) SqliteStatement::bindView(first + static_cast<int>(i), values[i]);
  }

  bool step() override {
    if (mayWrite_ && !ran_) {
      if (touched_.touchesAll) reads_->dropIdle();
      if (reads_->any()) reads_->beforeWrite(touched_);
    }
    WaitOver over{*wait_};
    ran_ = true;
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
      changed_ = readOnly_ ? 0 : sqlite3_changes64(db_);
      return false;
    }
    sqlite3_reset(st_);
    fail(db_, rc);
  }

  int columnCount() const override { return sqlite3_column_count(st_); }
  std::string columnName(int index) const override { return sqlite3_column_name(st_, index); }

  Value column(int index) const override {
    switch (sqlite3_column_type(st_, index)) {
      case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(st_, index));
      case SQLITE_FLOAT: return sqlite3_column_double(st_, index);
      case SQLITE_TEXT: {
        // The text is fetched before its length, because sqlite3_column_text may convert the value
        // and sqlite3_column_bytes then counts the result. Taking the length explicitly keeps
        // texts with embedded zero bytes whole.
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(st_, index));
        return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, index)));
      }
      case SQLITE_BLOB: {
        auto p = static_cast<const unsigned char*>(sqlite3_column_blob(st_, index));
        return Blob{std::vector<unsigned char>(p, p + sqlite3_column_bytes(st_, index))};
      }
      default: return std::monostate{};
    }
  }

  // Every column of every row read passes here: its value is taken once from the row and read
  // by itself, not through the statement at each call. The connection is opened without a mutex,
  // where such a value reads as one the statement's own calls give.
  ValueView columnView(int index) const override {
    sqlite3_value* v = sqlite3_column_value(st_, index);
    switch (sqlite3_value_type(v)) {
      case SQLITE_INTEGER: return ValueView::of(static_cast<std::int64_t>(sqlite3_value_int64(v)));
      case SQLITE_FLOAT: return ValueView::of(sqlite3_value_double(v));
      case SQLITE_TEXT: {
        auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return ValueView::text(std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))));
      }
      case SQLITE_BLOB: {
        const void* p = sqlite3_value_blob(v);
        return ValueView::bytesOf(p, static_cast<std::size_t>(sqlite3_value_bytes(v)));
      }
      default: return {};
    }
  }

  // The values bound stay until bound again (views too: their holder keeps them). A statement
  // that has not run since its last reset is ready as it is.
  void reset() override {
    if (!ran_) return;
    sqlite3_reset(st_);
    ran_ = false;
  }
  bool keepsBindings() const override { return true; }
  // SQLite keeps a pointer to a text bound as static unless it converts the text to the
  // database's own encoding; bytes it never converts. Asked once per statement.
  bool readsBoundInPlace() const override {
    if (inPlace_ < 0) inPlace_ = keptInUtf8(db_) ? 1 : 0;
    return inPlace_ == 1;
  }
  std::int64_t rowsChanged() const override { return changed_; }
  const TablesTouched& touched() const { return touched_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_;
  std::shared_ptr<LockWait> wait_;         // the connection's
  std::shared_ptr<ConnectionReads> reads_;  // the connection's
  TablesTouched touched_;
  const bool readOnly_;  // writes nothing: changes no rows
  const bool mayWrite_;  // not a read: it writes, or ends a transaction, or does what is not known
  std::int64_t changed_ = 0;
  bool ran_ = false;  // stepped since it was prepared or last reset
  mutable int inPlace_ = -1;  // readsBoundInPlace(), once known
};

// A statement that reads rows. Inside a transaction it yields them straight from the database
// until a write touches what it reads (see ConnectionReads); outside one, where nothing holds
// the snapshot between rows, it takes them whole at its first step. Rows taken whole are kept
// compactly, as the items of a large budget may be tens of thousands: a cell of 16 bytes per
// column, the texts and bytes in blocks of their own. Neither ever moves once written (nothing
// is copied when they grow, so a large result never needs twice its room).
class ReadStatement : public Statement {
 public:
  ReadStatement(std::unique_ptr<SqliteStatement> inner, sqlite3* db, std::shared_ptr<ConnectionReads> reads,
                std::string sql)
      : inner_(std::move(inner)), db_(db), reads_(std::move(reads)), sql_(std::move(sql)) {}
  ~ReadStatement() override {
    reads_->ended(this);
    TablesTouched touched = inner_->touched();
    reads_->keepIdle({std::move(sql_), inner_->release(), std::move(touched)});
  }
  void bind(int index, const Value& v) override { inner_->bind(index, v); }
  void bindView(int index, const ValueView& v) override { inner_->bindView(index, v); }
  bool step() override {
    switch (state_) {
      case State::Ready: return first();
      case State::Streaming: return streamed();
      case State::Taken: break;
    }
    if (failure_) throw *failure_;
    if (next_ >= rows_) return false;
    current_ = next_++;
    return true;
  }
  int columnCount() const override { return inner_->columnCount(); }
  std::string columnName(int index) const override { return inner_->columnName(index); }
  Value column(int index) const override { return valueOf(columnView(index)); }
  ValueView columnView(int index) const override {
    if (state_ == State::Streaming) return inner_->columnView(index);
    const Cell& c = cells_[current_ * columns_ + static_cast<std::size_t>(index)];
    switch (c.kind) {
      case ValueView::Kind::Integer: return ValueView::of(c.integer);
      case ValueView::Kind::Real: return ValueView::of(c.real);
      case ValueView::Kind::Text: return ValueView::text(std::string_view(c.data, c.size));
      case ValueView::Kind::Bytes: return ValueView::bytesOf(c.data, c.size);
      case ValueView::Kind::Null: break;
    }
    return {};
  }
  std::int64_t rowsChanged() const override { return 0; }  // reads only
  void reset() override {
    reads_->ended(this);
    inner_->reset();
    cells_ = {};
    blocks_.clear();
    free_ = nullptr;
    room_ = 0;
    state_ = State::Ready;
    failure_.reset();
    rows_ = next_ = current_ = 0;
  }

  bool readsAnyOf(const std::vector<int>& tables) const {
    for (int table : inner_->touched().read)
      if (std::find(tables.begin(), tables.end(), table) != tables.end()) return true;
    return false;
  }

  // The rest of the rows, from the current one on, taken whole now; the read ends on the database.
  // A failure to read them is the read's: its next step fails with it, and what made it take
  // them (a write, the end of the transaction) goes on.
  void takeRestWhole() {
    reads_->ended(this);
    if (state_ != State::Streaming) return;
    current_ = 0;
    next_ = 1;
    try {
      takeWhole(/*current=*/true);
    } catch (const DbError&) {
    }
  }

 private:
  enum class State { Ready, Streaming, Taken };
  struct Cell {
    ValueView::Kind kind;
    std::uint32_t size;  // of a text or bytes
    union {
      std::int64_t integer;
      double real;
      const char* data;  // of a text or bytes, in blocks_
    };
  };
  static constexpr std::size_t kBlock = 64 * 1024;

  bool first() {
    columns_ = static_cast<std::size_t>(inner_->columnCount());
    if (sqlite3_get_autocommit(db_)) {
      takeWhole();
      return step();
    }
    state_ = State::Streaming;
    reads_->begun(this);
    return streamed();
  }

  bool streamed() {
    bool row = false;
    try {
      row = inner_->step();
    } catch (const DbError& e) {
      failed(e);
      throw;
    }
    if (row) return true;
    reads_->ended(this);
    inner_->reset();
    state_ = State::Taken;  // with no row left
    return false;
  }

  // The rows left (and the current one too, when told) into cells_.
  void takeWhole(bool current = false) {
    state_ = State::Taken;
    try {
      if (current) keepRow();
      while (inner_->step()) keepRow();
    } catch (const DbError& e) {
      failed(e);
      throw;
    }
    inner_->reset();
  }

  // The read ends on the database; every later step fails as it did, and none yields a row.
  void failed(const DbError& e) {
    reads_->ended(this);
    inner_->reset();
    state_ = State::Taken;
    failure_ = e;
  }

  void keepRow() {
    for (std::size_t i = 0; i < columns_; ++i) cells_.push_back(cellOf(inner_->columnView(static_cast<int>(i))));
    ++rows_;
  }

  Cell cellOf(const ValueView& v) {
    Cell c{v.kind, 0, {0}};
    if (v.kind == ValueView::Kind::Integer) c.integer = v.integer;
    else if (v.kind == ValueView::Kind::Real) c.real = v.real;
    if (v.kind != ValueView::Kind::Text && v.kind != ValueView::Kind::Bytes) return c;
    if (v.bytes.size() > UINT32_MAX) throw DbError(DbErrorKind::Other, "a value of more than 4 GiB in one column");
    c.size = static_cast<std::uint32_t>(v.bytes.size());
    c.data = kept(v.bytes);
    return c;
  }

  // A copy of `bytes` that stays where it is: in the current block, or in a new one (of its own
  // size when larger than a block).
  const char* kept(std::string_view bytes) {
    if (bytes.empty()) return "";
    if (bytes.size() > room_) {
      std::size_t size = std::max(kBlock, bytes.size());
      blocks_.emplace_back(new char[size]);
      free_ = blocks_.back().get();
      room_ = size;
    }
    char* at = free_;
    std::memcpy(at, bytes.data(), bytes.size());
    free_ += bytes.size();
    room_ -= bytes.size();
    return at;
  }

  std::unique_ptr<SqliteStatement> inner_;
  sqlite3* db_;
  std::shared_ptr<ConnectionReads> reads_;  // the connection's
  std::string sql_;
  State state_ = State::Ready;
  std::optional<DbError> failure_;
  std::deque<Cell> cells_;  // columns_ per row
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;  // where the last block's room starts
  std::size_t room_ = 0;  // left in the last block
  std::size_t columns_ = 0, rows_ = 0;
  std::size_t next_ = 0, current_ = 0;
};

void ConnectionReads::beforeWrite(const TablesTouched& touched) {
  if (touched.touchesAll) return takeAllWhole();
  std::vector<ReadStatement*> touching;
  for (ReadStatement* read : reads_)
    if (read->readsAnyOf(touched.written)) touching.push_back(read);
  for (ReadStatement* read : touching) read->takeRestWhole();
}

void ConnectionReads::takeAllWhole() {
  std::vector<ReadStatement*> reads;
  reads.swap(reads_);
  for (ReadStatement* read : reads) read->takeRestWhole();
}

// A missing database file is made here, readable by the user only (its -wal and -shm files take
// its permissions), and never through a symlink, dangling or not, at its path.
void createPrivately(const std::string& path) {
  // O_EXCL joins the test for existence and the creation into one step, so the new file has its
  // narrow mode from the start. It is left empty, which SQLite accepts as a new database.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  if (errno == EEXIST) {
    struct stat st;
    // lstat looks at the name itself; stat would follow the link and report its target.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      throw DbError(DbErrorKind::Other, path + ": is a symbolic link; the database is opened only by its own name");
    return;  // made by another connection meanwhile, or there already
  }
  throw DbError(DbErrorKind::Other, path + ": " + std::strerror(errno));
}

class SqliteConnection : public Connection {
 public:
  explicit SqliteConnection(const std::string& path) {
    if (path != ":memory:" && !path.empty()) createPrivately(path);
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc != SQLITE_OK) {
      std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      throw DbError(DbErrorKind::Other, path + ": " + message, std::to_string(rc));
    }
    sqlite3_busy_handler(db_, waitForLock, wait_.get());
    sqlite3_set_authorizer(db_, ConnectionReads::authorize, reads_.get());
    sqlite3_extended_result_codes(db_, 1);
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=NORMAL");
    execute("PRAGMA foreign_keys=OFF");
    // Pages are read through a page cache of 16 MiB and not mapped: mapped pages a run touches
    // count in the process's memory for as long as the mapping lasts, so a long run over a large
    // file would grow with it; the cache stays at its size.
    execute("PRAGMA cache_size=-16384");
    execute("PRAGMA mmap_size=0");
  }
  ~SqliteConnection() override {
    reads_->close();
    for (sqlite3_stmt* st : control_) sqlite3_finalize(st);
    sqlite3_close_v2(db_);
  }

  Dialect dialect() const override { return Dialect::SQLite; }

  void execute(const std::string& sql) override {
    if (!leavesReads(sql)) {
      reads_->takeAllWhole();
      if (!controlsTransaction(sql)) reads_->dropIdle();
    }
    WaitOver over{*wait_};
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) fail(db_, rc);
  }

  std::unique_ptr<Statement> prepare(const std::string& sql) override {
    if (auto idle = reads_->takeIdle(sql)) {
      auto inner = std::make_unique<SqliteStatement>(db_, idle->st, wait_, reads_, std::move(idle->touched));
      return std::make_unique<ReadStatement>(std::move(inner), db_, reads_, sql);
    }
    sqlite3_stmt* st = nullptr;
    WaitOver over{*wait_};
    TablesTouched touched;
    reads_->collectInto(&touched);
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    reads_->collectInto(nullptr);
    if (rc != SQLITE_OK) fail(db_, rc);
    if (!st) throw DbError(DbErrorKind::Syntax, "empty statement");
    auto inner = std::make_unique<SqliteStatement>(db_, st, wait_, reads_, std::move(touched));
    if (sqlite3_stmt_readonly(st) && sqlite3_column_count(st) > 0 && !cursorStatement(sql))
      return std::make_unique<ReadStatement>(std::move(inner), db_, reads_, sql);
    return inner;
  }

  void begin() override { control(kBegin, "BEGIN IMMEDIATE"); }
  void commit() override { control(kCommit, "COMMIT"); }
  void rollback() override { control(kRollback, "ROLLBACK"); }

  bool tableExists(const std::string& table) override {
    auto st = prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE");
    st->bind(1, table);
    return st->step();
  }

  std::vector<std::string> tableColumns(const std::string& table) override {
    std::vector<std::string> out;
    auto st = prepare("SELECT name FROM pragma_table_info(?) ORDER BY cid");
    st->bind(1, table);
    while (st->step()) out.push_back(valueToText(st->column(0)));
    return out;
  }

  std::vector<std::string> tableIndexes(const std::string& table) override {
    std::vector<std::string> out;
    // Indexes that SQLite makes itself for UNIQUE and PRIMARY KEY constraints are listed as well,
    // under their sqlite_autoindex_ names.
    auto st = prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE");
    st->bind(1, table);
    while (st->step()) out.push_back(valueToText(st->column(0)));
    return out;
  }

  // The file is the user's own.
  bool mayChangeSchema() override { return true; }

  std::int64_t lastInsertRowId() override { return sqlite3_last_insert_rowid(db_); }
  std::string sessionUser() override { return {}; }

 private:
  // Key-order page reads and reads of one row are small and run on their own, as plain
  // statements; every other read is a ReadStatement.
  static bool cursorStatement(const std::string& sql) {
    return sql.rfind("/*page*/", 0) == 0 || sql.rfind("/*row*/", 0) == 0;
  }
  // True when `sql` starts with `word` (in capitals), whatever its case.
  static bool startsWith(const std::string& sql, std::string_view word) {
    return sql.size() >= word.size() && std::equal(word.begin(), word.end(), sql.begin(), [](char a, char b) {
             return a == std::toupper(static_cast<unsigned char>(b));
           });
  }
  // A savepoint set or released writes nothing: the reads in progress go on across it.
  static bool leavesReads(const std::string& sql) { return startsWith(sql, "SAVEPOINT ") || startsWith(sql, "RELEASE "); }
  // Transaction control, which changes no table.
  static bool controlsTransaction(const std::string& sql) {
    return startsWith(sql, "BEGIN") || startsWith(sql, "COMMIT") || startsWith(sql, "ROLLBACK") || startsWith(sql, "END");
  }
  // A transaction's BEGIN, COMMIT or ROLLBACK, each prepared once per connection: runs of many
  // short transactions (a closing's one per entry) do not parse them again every time. No read
  // that has begun goes on past it.
  enum Control { kBegin, kCommit, kRollback };
  void control(Control which, const char* sql) {
    reads_->takeAllWhole();
    WaitOver over{*wait_};
    sqlite3_stmt*& st = control_[which];
    if (!st) {
      int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
      if (rc != SQLITE_OK) fail(db_, rc);
    }
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) fail(db_, rc);
  }
  std::shared_ptr<LockWait> wait_ = std::make_shared<LockWait>();
  std::shared_ptr<ConnectionReads> reads_ = std::make_shared<ConnectionReads>();
  sqlite3* db_ = nullptr;
  std::array<sqlite3_stmt*, 3> control_{};
};

}  // namespace

std::unique_ptr<Connection> openSqlite(const std::string& path) { return std::make_unique<SqliteConnection>(path); }

}  // namespace qt1cv
