// The error manager: error codes and texts of file and SQL operations, the driver's message and
// the procedure name as context. Errors are shown through a presenter that the display installs;
// the stop dialog lets the user go on or end the current procedure.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>

#include "runtime/core/levels.h"

namespace qt1cv {

namespace ErrorCode {
constexpr int NoError = 0;
constexpr int FileNotOpen = 37;
constexpr int RecordNotAvailable = 33;
constexpr int RecordNotFound = 35;
constexpr int DuplicateKey = 40;
constexpr int FileSystemError = 90;
constexpr int StatementTooLong = 801;
constexpr int NoCurrentRecord = 802;
constexpr int NumbersExhausted = 803;  // a numbered field reached the highest number it holds
constexpr int DatabaseBusy = 804;      // another process held the database's write lock past the wait
constexpr int RelatedRecords = 805;    // refused while related records hold the record's key
}  // namespace ErrorCode

// The standard text of an error code.
std::string errorTextOf(int code);
// The code that a failure of a database call stands for: a duplicate key, the database busy
// with another process's write, or a file system error.
int errorCodeOf(const std::exception& failure);
// What a failed unit of a long run writes to its run log: the Spanish text of a busy database,
// else the failure's own text.
std::string failureText(const std::exception& failure);

// Per-thread status of the last file or SQL operation (ERRORCODE(), ERROR(), FILEERROR()).
struct ErrorStatus {
  int code = 0;
  std::string text;
  std::string fileErrorCode;  // the driver's code
  std::string fileError;      // the driver's message
  std::string file;           // prefix of the file concerned
  std::string record;         // the key of the record concerned, as a clerk reads it; may be blank
  // In place, keeping the texts' room: every successful read and write clears it.
  void clear() {
    code = 0;
    text.clear();
    fileErrorCode.clear();
    fileError.clear();
    file.clear();
    record.clear();
  }
  void set(int code, std::string file, std::string driverMessage = {}, std::string driverCode = {});
  // The failure of a database call on `file`, with the code it stands for.
  void set(const std::exception& failure, std::string file);
};
ErrorStatus& errorStatus();  // the calling thread's

// Thrown by the stop dialog when the user chooses to end: the current procedure unwinds,
// closing what it opened, and returns to its caller.
class ProcedureAbort : public std::runtime_error {
 public:
  ProcedureAbort() : std::runtime_error("procedure ended by the user") {}
};

struct ErrorReport {
  int code = 0;
  std::string message;    // the whole text to show; '|' parts it into lines
  std::string procedure;  // context
  bool stop = false;      // a stop dialog: go on or end
  std::string caption;    // blank: the presenter's own
};

// What a file error tells a clerk: what happened to which record (its file and key) and what he
// can do, in Spanish; the file's tag and the driver's text follow on a line of their own.
std::string fileErrorMessage(int code, const std::string& file, const ErrorStatus& status);
// The caption of its box.
std::string fileErrorCaption(int code);
// What a clerk is told when a procedure ended on a failure that nothing in it handled (null: one
// of no known kind): that it ended, what he can do, and the failure's own text for support.
std::string procedureFailureMessage(const std::exception* failure);

class ErrorClass {
 public:
  // What a presenter answers: true to go on (always true for notices).
  using Presenter = std::function<bool(const ErrorReport&)>;
  static void setPresenter(Presenter presenter);  // process-wide; empty restores the default

  void setProcedureName(const std::string& name);  // per thread
  std::string procedureName() const;

  // Reports the error in errorStatus() for `file` as a notice; returns Level::Notify.
  Level throwFileError(int code, const std::string& file);
  // The failure of a database call on `file` (about the record `record`, when given) into
  // errorStatus(), then reported as throwFileError does.
  Level throwFailure(const std::exception& failure, const std::string& file, const std::string& record = {});
  // The stop dialog with `message`: returns when the user goes on, throws ProcedureAbort when
  // the user ends.
  void stop(const std::string& message);
  // A notice with `message` (no choice).
  void notify(const std::string& message);

 private:
  bool present(ErrorReport report);
};

// The process's current error manager (the module's or the host's): file managers without an
// error manager of their own report through it.
ErrorClass& defaultErrorManager();
void setDefaultErrorManager(ErrorClass* manager);  // null restores the runtime's own

}  // namespace qt1cv
