// A data file as one thread sees it: its record buffer, its keys, and the operations the
// procedures use (open and close counted, fetch by key, set and read in key order, add, put,
// delete, SQL pass-through). Errors go to the thread's ErrorStatus and, for the reporting
// variants, to the bound error manager.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/core/levels.h"
#include "runtime/data/error.h"
#include "runtime/data/record.h"
#include "runtime/data/sql.h"

namespace qt1cv {

class Statement;

// An order that is no key of the file (the columns a user sorted a list by): each part a field of
// the file, ascending or descending, compared by its upper-cased value when `upper`. Rows equal
// in every part follow their position, so the order is total and pages never lose or repeat a row.
struct SortPart {
  int field = 0;
  bool descending = false;
  bool upper = false;
  bool operator==(const SortPart&) const = default;
};
using SortSpec = std::vector<SortPart>;

class FileManager {
 public:
  explicit FileManager(Record& buffer);
  ~FileManager();
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  const std::string& prefix() const { return record_.layout().prefix; }
  Record& buffer() const { return record_; }

  // Opening is counted: nested windows may open the same file; the last close closes it.
  Level open();
  Level close();
  bool isOpen() const { return openCount_ > 0; }
  int openCount() const { return openCount_; }

  void setErrors(ErrorClass* errors) { errors_ = errors; }
  ErrorClass* errors() const { return errors_; }

  // Reads the record whose key equals the buffer's key fields. fetch reports a missing record;
  // tryFetch is silent and leaves the buffer as it was when nothing is found.
  Level fetch(const Key& key);
  Level tryFetch(const Key& key);

  // Positions before the first record of `key` at or after the buffer's key values (SET(key,key)),
  // or before the very first record in key order (SET(key)). A `condition` (an SQL boolean over
  // this file's columns, its values bound) is added by the database to every page read until
  // the next set: only the rows that meet it travel.
  void setFrom(const Key& key, const SqlText& condition = {});
  void setStart(const Key& key, const SqlText& condition = {});
  // The same in an order that is no key: before its first row; before the first row whose first
  // `parts` values are at or after the buffer's (a locator); or around the row at `position`,
  // whose values the buffer holds (`inclusive`: the next read returns that row itself). The
  // database orders and compares the rows, so the reads follow its collation throughout.
  void setStart(const SortSpec& order, const SqlText& condition = {});
  void setFrom(const SortSpec& order, std::size_t parts, const SqlText& condition = {});
  void setAt(const SortSpec& order, std::int64_t position, bool inclusive, const SqlText& condition = {});
  // After a set: the reader means to take about `rows` rows, so the first page read asks for no
  // more than that (later pages grow as usual).
  void expectRows(std::size_t rows);
  // Reads the next or previous record in key order; Level::Notify when none is left.
  Level next();
  Level previous();

  // ADD: a duplicate key is ErrorCode::DuplicateKey. insert reports other errors; tryInsert
  // reports none.
  Level insert();
  Level tryInsert();
  // Adds in batches: queueInsert adds the buffer's record as tryInsert does, but where the
  // database takes queued adds (PostgreSQL, inside a transaction) it only sends it, and keeps the
  // record until takeQueued gives the outcomes of the adds sent, in the order they were sent. A
  // refusal known at once is returned as tryInsert returns it. A queued add sets no position().
  struct QueuedRecord {
    std::vector<unsigned char> image;
    bool added = false;
    std::int64_t position = 0;  // of the row added
    ErrorStatus status;         // why it was not added: DuplicateKey or the failure
  };
  Level queueInsert();
  std::size_t queuedInserts() const { return queued_.size(); }
  std::vector<QueuedRecord> takeQueued();
  // Forgets the adds sent, when their transaction was undone.
  void dropQueued() { queued_.clear(); }
  // Shows in the numbered fields that are 0 the number the next add would give them, so that a
  // form can show it before it saves. It reserves nothing: the add gives each number again
  // inside its own transaction, so a number another writer took meanwhile is not given twice.
  Level primeAutoNumber();
  // PUT and DELETE of the record last read.
  Level update();
  Level tryUpdate();
  // PUT of the buffer over the record at `position` (found before), without reading it again;
  // the fields of `same`, a key whose values the caller keeps as they are, are not written.
  // Silent like tryUpdate.
  Level tryUpdateAt(std::int64_t position, const Key& same);
  Level remove();
  Level tryRemove();

  // SQL pass-through: runs `statement` (its literals bound) and makes its rows available to
  // next(), each row filling the buffer by column name in field order. A statement that the
  // database refuses leaves ErrorStatus set and returns Level::Notify; nothing is shown here.
  Level sql(const SqlText& statement);

  // Names the record in the buffer (by its first key) in the error status when `level` is not
  // Benign and the status names none yet; returns `level`.
  Level named(Level level) const;

  // Position of the record last read or added (its row id), 0 when none. Of a row added late in
  // a long transaction the database is asked on the first call (see unreturnedAddStatement).
  std::int64_t position() { return position_ == kUnresolved ? resolvePosition() : position_; }
  // Reads the record at a position again.
  Level reget(std::int64_t position);
  // The same for a write that follows in the caller's transaction: the row stays locked against
  // other writers until the transaction ends (SQLite's write transaction holds every row already).
  Level regetForWrite(std::int64_t position);
  // Number of records in the file.
  long records();

 private:
  struct Cursor;
  Level report(Level level);
  Level readPage(bool forward);
  Level readSortedPage(bool forward);
  Statement* semiJoinPage(bool forward);
  // The rows of a page read by `st`; `once`: a row repeated next to itself is kept once.
  void keepPage(Statement& st, bool once = false);
  Level takeRow();
  void takeLastKeyValues(Cursor& c);
  Record& pageRow();  // a buffer of the file's layout where the rows of a page are put together
  void turnRound(Cursor& c, bool forward);
  Level fetchByKey(const Key& key, bool reporting);
  Level doInsert(bool reporting);
  Statement& addStatement();
  Statement* unreturnedAddStatement();
  void keepUnresolved();
  void watchTransactionEnd();
  std::int64_t resolvePosition();
  Level giveNumbers(bool onlyZero);
  long highestNumber(int field);
  Level doUpdate(bool reporting);
  // UPDATE of `fields` of the record at position_ (the statement kept in `slot`).
  bool writeFields(int slot, const std::vector<int>& fields);
  Level doRemove(bool reporting);
  Level readAt(std::int64_t position, bool forWrite);
  Level failed(const std::exception& e, bool reporting);
  void dropStale();
  // The statement kept in `slot`, reset for a new run, or built, prepared and kept now. The
  // builder is only wrapped when it is called: a kept statement costs one lookup.
  template <typename Build>
  Statement& prepared(int slot, const Build& build) {
    if (Statement* st = keptStatement(slot)) return *st;
    return prepareKept(slot, build);
  }
  Statement* keptStatement(int slot);
  Statement& prepareKept(int slot, const std::function<std::string()>& build);
  Statement& preparedWithCondition(int slot, const std::string& condition, const std::function<std::string()>& build);
  void loadRow(Statement& st, int firstColumn);
  void bindField(Statement& st, int index, int field);
  void bindAdd(Statement& st);
  void requireOpen() const {
    if (openCount_ == 0) notOpen();
  }
  [[noreturn]] void notOpen() const;

  Record& record_;
  const bool numbered_;  // the layout has fields numbered on add
  ErrorClass* errors_ = nullptr;
  int openCount_ = 0;
  // After an add that returned no row id: the row is found by the values of a unique key, kept
  // in unresolvedKey_, when its position is first asked for or before its transaction ends.
  static constexpr std::int64_t kUnresolved = -1;
  std::int64_t position_ = 0;
  std::vector<Value> unresolvedKey_;
  long addsSerial_ = 0;                  // the transaction addsInTransaction_ counts in
  int addsInTransaction_ = 0;            // adds that returned their id, up to the first few
  std::int64_t addedInTransaction_ = 0;  // the position the last add inside a transaction gave
  bool endingKept_ = false;              // the transaction's end will see to them
  long generation_ = -1;
  std::unique_ptr<Cursor> cursor_;
  std::optional<Record> pageRow_;
  std::unordered_map<int, long> primed_;  // numbers shown by primeAutoNumber, by field
  std::vector<std::string> scratch_;      // by field: its text converted for binding
  std::vector<ValueView> views_;          // by field: the values the add's statement holds bound
  // The add's own scratch texts, and the image its kept statement holds bound (empty: none), so
  // that the next add binds only the fields that changed since.
  std::vector<std::string> addScratch_;
  std::vector<unsigned char> boundAdd_;
  const unsigned char* boundAddAt_ = nullptr;
  std::vector<int> fieldOfByte_;  // the field of each byte of the image, for the add's comparison
  struct Sent {
    std::uint64_t ticket;
    std::vector<unsigned char> image;
  };
  std::vector<Sent> queued_;  // adds sent whose outcome was not taken
  std::unordered_map<int, std::unique_ptr<Statement>> statements_;
  Statement* addKept_ = nullptr;  // the add's, of statements_
  std::unordered_map<std::string, std::unique_ptr<Statement>> conditioned_;  // page reads with a condition
  std::unordered_set<std::string> unjoinable_;  // key and condition of the joins the database refused
};

// A file with the files related to it: opening opens them too; deleting a record applies the
// relation rules the data module defines (cascade deletes the children, restrict refuses while
// children exist).
class RelationManager {
 public:
  // A write of a record read earlier that must not undo another user's change: `expected` is the
  // record as it was read (empty: written without comparing). The write reads the stored record
  // again, locked, into `stored`; when it is no longer `expected`, nothing is written and
  // `changed` says so.
  struct StoredCheck {
    std::vector<unsigned char> expected;
    std::vector<unsigned char> stored;
    bool changed = false;
  };

  enum class OnDelete { None, Cascade, Restrict, Clear };
  struct Relation {
    RelationManager* child;
    std::vector<int> parentFields;  // fields of this file
    int childKey;                   // key of the child whose first components match
    OnDelete onDelete;
    // The parent's fields cannot change while children hold them (refused as a restricted delete).
    bool restrictKeyChange = false;
  };

  explicit RelationManager(FileManager& file) : file_(file) {}
  FileManager& file() const { return file_; }
  void addRelation(Relation relation) { relations_.push_back(std::move(relation)); }

  Level open();   // this file and its related files
  Level close();  // closes what open opened
  // Deletes the record last read, applying the relation rules inside one transaction.
  Level remove(bool reporting = true, StoredCheck* check = nullptr);
  // Writes the record last read back; refused (ErrorStatus set, Level::Notify) when it changes
  // the fields that children of a key-change-restricted relation hold.
  Level update(bool reporting = true, StoredCheck* check = nullptr);

 private:
  Level removeChildren(const Relation& relation);
  bool hasChildren(const Relation& relation, const Record& parent);
  FileManager& file_;
  std::vector<Relation> relations_;
};

}  // namespace qt1cv
