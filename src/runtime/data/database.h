// The database of the process: which driver and where, one connection per thread, and the
// schema of every registered data file created on first use.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/data/driver.h"
#include "runtime/data/layout.h"

namespace qt1cv {

struct DatabaseConfig {
  enum class Kind { SQLite, PostgreSQL } kind = Kind::SQLite;
  std::string location;  // SQLite file path, or libpq connection string
};

class Database {
 public:
  // Sets where the process's data lives; closes nothing already open on other threads.
  static void configure(const DatabaseConfig& config);
  static const DatabaseConfig& config();
  static bool configured();
  // Changes with every configure(): what was prepared on an older connection is stale.
  static long generation();
  // The calling thread's connection, opened on first use.
  static Connection& connection();
  // Closes the calling thread's connection (a thread that ends closes its own).
  static void closeThreadConnection();
  // Registers a file layout; its table and indexes are created when first opened.
  static void registerLayout(const FileLayout& layout);
  // Creates the table, columns and indexes of `layout` that are missing (once per process and
  // layout); true when it made any. Only a connection that may change the schema (SQLite, the
  // owner on PostgreSQL) makes them: for anybody else a missing part is a DbError that says so,
  // and a table that is up to date costs no DDL at all.
  static bool ensureSchema(const FileLayout& layout);
  // The same for every registered file; true when anything was made.
  static bool ensureAllSchemas();
  static std::vector<FileLayout> registeredLayouts();
  // Forgets what schema was made (tests that start a new database).
  static void resetSchemaCache();
  // Column type of a field for the configured database.
  static std::string columnType(const FieldDesc& field, Dialect dialect);
};

// One transaction on the calling thread's connection; rolls back unless committed.
// Inside another transaction it is a savepoint of that one.
class Transaction {
 public:
  Transaction();
  ~Transaction();
  void commit();
  // True while the calling thread is inside a transaction.
  static bool open();
  // Tells the thread's outermost transactions apart: another number for each one begun.
  static long serial();
  // Work for the end of the thread's outermost transaction, done while what it wrote is still
  // its own: `ending(true)` just before the commit, `ending(false)` before a rollback. Kept under
  // `owner` until then or until forgotten; a throw of it is swallowed.
  static void whenEnding(const void* owner, std::function<void(bool committing)> ending);
  static void forget(const void* owner);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  bool open_ = true;
  int depth_;
};

// Reads that see the database as of one moment without taking its write lock: on SQLite a
// deferred transaction, so that many small reads share one read lock instead of taking and
// leaving it each; nothing on PostgreSQL or inside another transaction. Only reads run under it.
class ReadSnapshot {
 public:
  ReadSnapshot();
  ~ReadSnapshot();
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  bool open_ = false;
};

// Guards one statement inside a transaction so that, refused, it leaves the transaction usable:
// a savepoint where a refused statement spoils the whole transaction (PostgreSQL), nothing where
// the database undoes only that statement (SQLite). Undone unless kept.
class StatementGuard {
 public:
  StatementGuard();
  void keep();
  StatementGuard(const StatementGuard&) = delete;
  StatementGuard& operator=(const StatementGuard&) = delete;

 private:
  std::optional<Transaction> savepoint_;
};

}  // namespace qt1cv
