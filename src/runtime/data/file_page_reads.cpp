// Reading a file in the order of a key or of a sort, page by page: setting where the read starts,
// the page reads (with a condition, or walking another file), and taking the rows one by one.
#include "runtime/data/file_manager.h"

#include <algorithm>
#include <bit>

#include "runtime/data/database.h"
#include "runtime/data/file_manager_internals.h"

namespace qt1cv {

using file_manager_internals::columnList;
using file_manager_internals::isText;
using file_manager_internals::joined;
using file_manager_internals::KeySql;
using file_manager_internals::keySql;
using file_manager_internals::kFirstPage;
using file_manager_internals::kPageSlot;
using file_manager_internals::kSemiJoinSlot;
using file_manager_internals::kSortedSlot;
using file_manager_internals::placeholders;

namespace {

constexpr std::size_t kLargestPage = 512;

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
  c.rows.clear();
  c.rows.ids.reserve(c.pageSize);
  c.rows.images.reserve(c.pageSize * row.size());
  while (st.step()) {
    ++got;
    std::int64_t id = viewToInt(st.columnView(0));
    // A row comes again for each further row of the other file that meets the condition.
    if (once && got > 1 && id == last) continue;
    last = id;
    for (int i = 0; i < n; ++i) row.load(i, st.columnView(i + 1));
    c.rows.ids.push_back(id);
    c.rows.images.insert(c.rows.images.end(), row.data(), row.data() + row.size());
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
  const unsigned char* image = c.rows.images.data() + c.rows.next * record_.size();
  position_ = c.rows.ids[c.rows.next++];
  record_.setImage(image);
  // The next page continues after this row, its key values read from it only when that page is.
  c.anchor = Cursor::Anchor::AfterRow;
  c.keyValues.clear();
  c.last.assign(image, image + record_.size());
  if (c.key < 0) c.inclusive = false;
  c.rowId = position_;
  errorStatus().clear();
  return Level::Benign;
}

}  // namespace qt1cv
