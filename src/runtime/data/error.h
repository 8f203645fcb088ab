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
}  // namespace ErrorCode

// The standard text of an error code.
std::string errorTextOf(int code);

// Per-thread status of the last file or SQL operation (ERRORCODE(), ERROR(), FILEERROR()).
struct ErrorStatus {
  int code = 0;
  std::string text;
  std::string fileErrorCode;  // the driver's code
  std::string fileError;      // the driver's message
  std::string file;           // prefix of the file concerned
  // In place, keeping the texts' room: every successful read and write clears it.
  void clear() {
    code = 0;
    text.clear();
    fileErrorCode.clear();
    fileError.clear();
    file.clear();
  }
  void set(int code, std::string file, std::string driverMessage = {}, std::string driverCode = {});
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
  std::string message;    // the whole text to show
  std::string procedure;  // context
  bool stop = false;      // a stop dialog: go on or end
};

class ErrorClass {
 public:
  // What a presenter answers: true to go on (always true for notices).
  using Presenter = std::function<bool(const ErrorReport&)>;
  static void setPresenter(Presenter presenter);  // process-wide; empty restores the default

  void setProcedureName(const std::string& name);  // per thread
  std::string procedureName() const;

  // Reports the error in errorStatus() for `file` as a notice; returns Level::Notify.
  Level throwFileError(int code, const std::string& file);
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
