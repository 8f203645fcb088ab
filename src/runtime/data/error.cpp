/*
 * Keeps a thread's last error status and turns errors into reports for a presenter shared by the
 * whole process. Its notices and stop dialogs all pass through present, which adds the thread's
 * procedure name. The driver's message comes from the thread's status, so that must be set before
 * throwFileError is called.
 */
#include "runtime/data/error.h"

#include <atomic>
#include <iostream>
#include <mutex>

namespace qt1cv {

namespace {

std::mutex presenterMutex;
// Hands out a reference to the shared object, so callers hold presenterMutex while they use it.
ErrorClass::Presenter& presenter() {
  static ErrorClass::Presenter p;
  return p;
}

thread_local ErrorStatus threadStatus;
thread_local std::string threadProcedureName;

}  // namespace

std::string errorTextOf(int code) {
  switch (code) {
    case ErrorCode::NoError: return {};
    case ErrorCode::RecordNotAvailable: return "Record Not Available";
    case ErrorCode::RecordNotFound: return "Record Not Found";
    case ErrorCode::FileNotOpen: return "File Not Open";
    case ErrorCode::DuplicateKey: return "Creates Duplicate Key";
    case ErrorCode::FileSystemError: return "File System Error";
    case ErrorCode::StatementTooLong: return "Sentencia SQL demasiado larga";
    case ErrorCode::NoCurrentRecord: return "No Record Has Been Read";
    case ErrorCode::NumbersExhausted: return "No quedan números libres";
    default: return "Error " + std::to_string(code);
  }
}

// Replaces all five fields: driver arguments left out empty those of an earlier error.
void ErrorStatus::set(int c, std::string f, std::string driverMessage, std::string driverCode) {
  code = c;
  text = errorTextOf(c);
  file = std::move(f);
  fileError = std::move(driverMessage);
  fileErrorCode = std::move(driverCode);
}

ErrorStatus& errorStatus() { return threadStatus; }

void ErrorClass::setPresenter(Presenter p) {
  std::lock_guard lock(presenterMutex);
  presenter() = std::move(p);
}

// Kept by thread, not by object: every ErrorClass on this thread sees the same name.
void ErrorClass::setProcedureName(const std::string& name) { threadProcedureName = name; }
std::string ErrorClass::procedureName() const { return threadProcedureName; }

bool ErrorClass::present(ErrorReport report) {
  report.procedure = procedureName();
  Presenter p;
  {
    // Copied under the lock but called outside it, so an open dialog blocks no other thread and a
    // presenter may report again without deadlock.
    std::lock_guard lock(presenterMutex);
    p = presenter();
  }
  if (p) return p(report);
  // No display: the message goes to the standard error stream and the run goes on.
  std::cerr << (report.procedure.empty() ? "" : report.procedure + ": ") << report.message << "\n";
  // Counts as going on, so stop() returns here instead of throwing.
  return true;
}

// Code 90, file "CUS" and driver message "disk full" give "File System Error (CUS)|disk full".
Level ErrorClass::throwFileError(int code, const std::string& file) {
  const ErrorStatus& st = errorStatus();
  std::string message = errorTextOf(code) + " (" + file + ")";
  if (!st.fileError.empty()) message += "|" + st.fileError;
  present({code, message, {}, false});
  return Level::Notify;
}

void ErrorClass::stop(const std::string& message) {
  if (!present({errorStatus().code, message, {}, true})) throw ProcedureAbort();
}

void ErrorClass::notify(const std::string& message) { present({errorStatus().code, message, {}, false}); }

namespace {
ErrorClass runtimeErrorManager;
// Not owned: a manager set here must outlive its use.
std::atomic<ErrorClass*> currentErrorManager{nullptr};
}  // namespace

ErrorClass& defaultErrorManager() {
  ErrorClass* m = currentErrorManager.load();
  return m ? *m : runtimeErrorManager;
}

void setDefaultErrorManager(ErrorClass* manager) { currentErrorManager.store(manager); }

}  // namespace qt1cv
