// A file with its related files: opening them together, and the relation rules of a delete or
// of a change of the fields that children hold.
#include "runtime/data/file_manager.h"

#include "runtime/data/database.h"

namespace qt1cv {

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
