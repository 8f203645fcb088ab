// What the file manager's files share (file_manager.cpp: its life, its statements and the reads
// of one record; file_page_reads.cpp: the reads in key or sort order, page by page;
// file_writes.cpp: the numbers, adds, updates and removes): the slots of its kept statements, the
// SQL of keys and column lists, and the cursor of a read in order. Only those files include it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/data/database.h"
#include "runtime/data/file_manager.h"

namespace qt1cv {

namespace file_manager_internals {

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

inline bool isText(const FieldDesc& f) { return f.type == FieldType::CString || f.type == FieldType::String; }

inline std::string columnList(const FileLayout& layout) {
  std::string out = "_rid";
  for (const auto& f : layout.fields) out += ", " + f.name;
  return out;
}

// Key expressions and the comparison of a row with a position, for one key.
struct KeySql {
  std::vector<std::string> columns;  // as compared and ordered
  std::vector<int> fields;
  bool unique;
};

inline KeySql keySql(const FileLayout& layout, const KeyDesc& key, Dialect dialect) {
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

inline std::string joined(const std::vector<std::string>& parts, const std::string& sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

inline std::string placeholders(std::size_t n, bool lower) {
  std::vector<std::string> p(n, lower ? "lower(?)" : "?");
  return joined(p, ", ");
}

}  // namespace file_manager_internals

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
  // The rows of the page read that are not taken yet: their ids, and their images one after
  // another in one block (an allocation a page, not one a row).
  struct Page {
    std::vector<std::int64_t> ids;
    std::vector<unsigned char> images;
    std::size_t next = 0;  // the first row not taken
    bool empty() const { return next == ids.size(); }
    void clear() {
      ids.clear();
      images.clear();
      next = 0;
    }
  };
  Page rows;
  std::size_t pageSize = file_manager_internals::kFirstPage;
  bool exhausted = false;
  // SQL pass-through
  std::unique_ptr<Statement> statement;
  bool pending = false;  // the statement's first row is waiting to be taken
  std::vector<int> columnToField;  // -1 for columns that fill no field, -2 for the row id
};

}  // namespace qt1cv
