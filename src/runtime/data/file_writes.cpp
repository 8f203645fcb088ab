// A file manager's writes: the numbers of numbered fields, adds (one by one, returning their row
// or found by key later, or queued), updates and removes.
#include "runtime/data/file_manager.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "runtime/data/database.h"
#include "runtime/data/file_manager_internals.h"

namespace qt1cv {

using file_manager_internals::isText;
using file_manager_internals::joined;
using file_manager_internals::KeySql;
using file_manager_internals::keySql;
using file_manager_internals::kAutoNumberSlot;
using file_manager_internals::kDeleteSlot;
using file_manager_internals::kFindAddedSlot;
using file_manager_internals::kInsertSlot;
using file_manager_internals::kUnreturnedInsertSlot;
using file_manager_internals::kUpdateKeptSlot;
using file_manager_internals::kUpdateSlot;
using file_manager_internals::placeholders;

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

namespace {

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
  if (!Transaction::open() || numbered_ || findingKey(layout) < 0) return nullptr;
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
    if (!connection.queuesAdds() || numbered_) return tryInsert();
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

}  // namespace qt1cv
