// The one small interface behind which each database lives. Statements use '?' for parameters;
// each driver maps them to its own form. A connection belongs to one thread.
//
// A statement that fails inside a transaction leaves the transaction usable, as far as the
// database allows: on PostgreSQL each runs under a savepoint of its own, except transaction
// control and "INSERT ... ON CONFLICT DO NOTHING", which cannot fail on a duplicate key; any other
// failure of such an insert fails the whole transaction, and its commit throws.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/data/value.h"

namespace qt1cv {

enum class DbErrorKind { DuplicateKey, Syntax, Busy, Other };

class DbError : public std::runtime_error {
 public:
  DbError(DbErrorKind kind, const std::string& message, std::string code = {})
      : std::runtime_error(message), kind_(kind), code_(std::move(code)) {}
  DbErrorKind kind() const { return kind_; }
  const std::string& code() const { return code_; }  // the driver's own error code as text

 private:
  DbErrorKind kind_;
  std::string code_;
};

class Statement {
 public:
  virtual ~Statement() = default;
  virtual void bind(int index, const Value& value) = 0;  // 1-based
  // Runs the statement (first call) or moves to the next row; false when no row is left.
  virtual bool step() = 0;
  virtual int columnCount() const = 0;
  virtual std::string columnName(int index) const = 0;  // 0-based
  virtual Value column(int index) const = 0;            // 0-based, of the current row
  // The same as it lies in the current row: good until the next call on the statement.
  virtual ValueView columnView(int index) const = 0;
  // Binds text and bytes where they lie, without a copy: they must stay as they are until the
  // statement has run.
  virtual void bindView(int index, const ValueView& value) = 0;
  // The same for parameters first, first + 1, ... from `count` views, in one call.
  virtual void bindViews(int first, const ValueView* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) bindView(first + static_cast<int>(i), values[i]);
  }
  // Ready to bind and run again; every caller binds all parameters before a run, unless the
  // statement keeps its bindings.
  virtual void reset() = 0;
  // True when a parameter keeps the value last bound to it through reset() and later runs (it is
  // bound where it lies: that must stay as it was).
  virtual bool keepsBindings() const { return false; }
  // True when a text or bytes parameter bound where it lies is read from there at each run, not
  // copied when it is bound: new bytes of the same length in the same place need no new binding.
  virtual bool readsBoundInPlace() const { return false; }
  // The rows its last run added, changed or removed (an INSERT, UPDATE or DELETE); 0 for others.
  virtual std::int64_t rowsChanged() const = 0;
};

enum class Dialect { SQLite, PostgreSQL };

// The outcome of an add queued with Connection::queueAdd.
struct QueuedAdd {
  bool added = false;      // false: skipped as a duplicate, unless `failure` says why
  std::int64_t rowId = 0;  // of the row added
  std::optional<DbError> failure;
};

class Connection {
 public:
  virtual ~Connection() = default;
  virtual Dialect dialect() const = 0;
  virtual void execute(const std::string& sql) = 0;  // no parameters, no rows
  virtual std::unique_ptr<Statement> prepare(const std::string& sql) = 0;
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  // Inside the current transaction: writers of `table` that call this too wait until it ends
  // (what numbering a new row needs). SQLite's write lock, taken by begin(), does it already.
  virtual void serializeWriters(const std::string& table) { (void)table; }
  virtual bool tableExists(const std::string& table) = 0;
  virtual std::vector<std::string> tableColumns(const std::string& table) = 0;
  virtual std::vector<std::string> tableIndexes(const std::string& table) = 0;
  // True when this session may create and alter the tables (on PostgreSQL: it owns the schema).
  virtual bool mayChangeSchema() = 0;
  // Row id of the last row added on this connection; drivers that return it from the INSERT
  // itself (RETURNING) answer -1.
  virtual std::int64_t lastInsertRowId() { return -1; }
  // The authenticated user of the session (PostgreSQL), or empty.
  virtual std::string sessionUser() = 0;

  // Adds sent without waiting for each (PostgreSQL's pipeline, inside a transaction). `st`, bound,
  // adds one row, skips a duplicate and returns the new row's id ("INSERT ... ON CONFLICT DO
  // NOTHING RETURNING _rid"): it is sent now, and its outcome taken with takeQueued by the number
  // queueAdd returns. Anything else done on the connection first waits for the queued outcomes,
  // and fails with a failed add's error. A commit with outcomes not taken fails; a rollback
  // forgets them. False where adds are not queued now.
  virtual bool queuesAdds() { return false; }
  virtual std::uint64_t queueAdd(Statement& st);
  virtual QueuedAdd takeQueued(std::uint64_t ticket);
};

std::unique_ptr<Connection> openSqlite(const std::string& path);
std::unique_ptr<Connection> openPostgres(const std::string& conninfo);

}  // namespace qt1cv
