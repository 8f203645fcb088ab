/*
 * Holds SQLite's write lock through an open transaction on a second connection, and shortens the
 * process's lock wait until destruction.
 */
#include "support/held_lock.h"

#include "runtime/data/database.h"
#include "runtime/data/lock_wait.h"

namespace qt1cv {

HeldWriteLock::HeldWriteLock(std::chrono::milliseconds wait)
    : other_(openSqlite(Database::config().location)), wait_(wait) {
  setLockWaitLimit(wait);
  other_->execute("BEGIN IMMEDIATE");
  held_ = true;
}

HeldWriteLock::~HeldWriteLock() {
  try {
    release();
  } catch (...) {
  }
  setLockWaitLimit(std::chrono::seconds(30));
}

void HeldWriteLock::release() {
  if (!held_) return;
  // Cleared before the rollback, so the destructor does not repeat one that threw.
  held_ = false;
  other_->execute("ROLLBACK");
}

}  // namespace qt1cv
