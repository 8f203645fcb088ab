/*
 * Runs one statement at a time through a file and hands its rows over singly. open() checks the
 * length, logs and executes; rows_ then records whether next() may read. Both kinds of refusal, by
 * the buffer and by the database, end in refused(), which reports in the variant chosen at
 * construction.
 */
#include "runtime/ui/sql_loop.h"

#include "runtime/data/error.h"
#include "runtime/ui/display.h"
#include "runtime/ui/event_pump.h"
#include "runtime/ui/message_box.h"

namespace qt1cv {

SqlQueryLoop::SqlQueryLoop(FileManager& file, SqlOnError onError, std::size_t bufferBytes)
    : file_(file), onError_(std::move(onError)), buffer_(bufferBytes) {}

bool SqlQueryLoop::open(const SqlText& statement) {
  // Cleared first, so a refused statement cannot leave next() reading the rows of the one before.
  rows_ = false;
  if (!buffer_.assign(statement)) {
    errorStatus().set(ErrorCode::StatementTooLong, file_.prefix(),
                      "La sentencia tiene " + std::to_string(statement.length()) + " caracteres y caben " +
                          std::to_string(buffer_.capacity()));
    refused(statement.clipped().text());
    return false;
  }
  SqlText clipped = buffer_.statement().clipped();
  if (debugLog_) debugLog_(buffer_.text());
  if (file_.sql(clipped) != Level::Benign) {
    refused(clipped.text());
    return false;
  }
  rows_ = true;
  return true;
}

bool SqlQueryLoop::next() {
  if (!rows_) return false;
  // After the first failed read, later calls return false without touching the file until open()
  // succeeds again.
  rows_ = file_.next() == Level::Benign;
  return rows_;
}

long SqlQueryLoop::each(const SqlText& statement, const std::function<void()>& row, EventPump* pump) {
  long n = 0;
  // The result can be ignored because next() returns false after a refusal; a count of 0 thus
  // means either refused or no rows.
  open(statement);
  while (next()) {
    if (pump) pump->row();
    ++n;
    row();
  }
  return n;
}

void SqlQueryLoop::refused(const std::string& statement) {
  // Copied before the dialogs and clipboard calls, so nothing they do can change the reported
  // error.
  ErrorStatus status = errorStatus();
  ErrorClass& errors = file_.errors() ? *file_.errors() : defaultErrorManager();
  switch (onError_.kind) {
    case SqlOnError::Kind::A:
      errors.stop(status.text + onError_.text + status.fileError);
      break;
    case SqlOnError::Kind::B:
      errors.stop(std::to_string(status.code) + " " + status.fileError);
      break;
    case SqlOnError::Kind::C:
      setClipboard(statement);
      errors.stop(status.text + " " + status.fileError + " " + statement);
      break;
    case SqlOnError::Kind::D:
      message(onError_.text + status.fileError);
      setClipboard(statement);
      message(statement);
      break;
    case SqlOnError::Kind::E: break;
    case SqlOnError::Kind::F:
      if (onError_.log) onError_.log(status.fileError, statement);
      break;
  }
}

}  // namespace qt1cv
