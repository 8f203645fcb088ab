/*
 * Both queued-add calls of a plain Connection refuse with a DbError and use none of their
 * arguments.
 */
#include "runtime/data/driver.h"

namespace qt1cv {

std::uint64_t Connection::queueAdd(Statement&) {
  throw DbError(DbErrorKind::Other, "this database takes no queued adds");
}

QueuedAdd Connection::takeQueued(std::uint64_t) {
  throw DbError(DbErrorKind::Other, "this database takes no queued adds");
}

}  // namespace qt1cv
