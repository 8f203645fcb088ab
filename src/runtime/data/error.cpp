/*
 * Turns exceptions and error codes into an error status and shows them to the user. A failure is
 * first recorded in the status, then a message is built from it and handed to the installed
 * presenter, or written to the standard error stream when there is none. The status and procedure
 * name belong to each thread, while the presenter (under a mutex) and the current manager (an
 * atomic pointer) are shared by the process.
 */
#include "runtime/data/error.h"

#include <atomic>

#include "runtime/data/driver.h"
#include <iostream>
#include <mutex>

namespace qt1cv {

namespace {

std::mutex presenterMutex;
// Callers hold presenterMutex while they use the returned reference.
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
    case ErrorCode::RecordNotAvailable: return "Registro no disponible";
    case ErrorCode::RecordNotFound: return "Registro no encontrado";
    case ErrorCode::FileNotOpen: return "Archivo no abierto";
    case ErrorCode::DuplicateKey: return "Clave duplicada";
    case ErrorCode::FileSystemError: return "Error de la base de datos";
    case ErrorCode::StatementTooLong: return "Sentencia SQL demasiado larga";
    case ErrorCode::NoCurrentRecord: return "Ningun registro leido";
    case ErrorCode::NumbersExhausted: return "No quedan números libres";
    case ErrorCode::DatabaseBusy: return "Otro usuario esta grabando en la base de datos. Intente de nuevo en un momento.";
    case ErrorCode::RelatedRecords: return "Existen registros relacionados";
    default: return "Error " + std::to_string(code);
  }
}

void ErrorStatus::set(int c, std::string f, std::string driverMessage, std::string driverCode) {
  code = c;
  text = errorTextOf(c);
  file = std::move(f);
  fileError = std::move(driverMessage);
  fileErrorCode = std::move(driverCode);
  // A record left from an earlier failure must not describe this one, so a caller sets its own
  // after this call.
  record.clear();
}

void ErrorStatus::set(const std::exception& failure, std::string f) {
  auto* db = dynamic_cast<const DbError*>(&failure);
  set(errorCodeOf(failure), std::move(f), failure.what(), db ? db->code() : std::string());
}

// Syntax and Other share FileSystemError with exceptions that are no DbError: a Busy DbError gives
// DatabaseBusy, a std::bad_alloc gives FileSystemError.
int errorCodeOf(const std::exception& failure) {
  auto* db = dynamic_cast<const DbError*>(&failure);
  if (!db) return ErrorCode::FileSystemError;
  switch (db->kind()) {
    case DbErrorKind::DuplicateKey: return ErrorCode::DuplicateKey;
    case DbErrorKind::Busy: return ErrorCode::DatabaseBusy;
    default: return ErrorCode::FileSystemError;
  }
}

std::string failureText(const std::exception& failure) {
  if (errorCodeOf(failure) == ErrorCode::DatabaseBusy) return errorTextOf(ErrorCode::DatabaseBusy);
  return failure.what();
}

ErrorStatus& errorStatus() { return threadStatus; }

void ErrorClass::setPresenter(Presenter p) {
  std::lock_guard lock(presenterMutex);
  presenter() = std::move(p);
}

void ErrorClass::setProcedureName(const std::string& name) { threadProcedureName = name; }
std::string ErrorClass::procedureName() const { return threadProcedureName; }

bool ErrorClass::present(ErrorReport report) {
  report.procedure = procedureName();
  Presenter p;
  {
    std::lock_guard lock(presenterMutex);
    // Copied so that the call below runs without the lock: a presenter that reports another error
    // would otherwise lock this mutex twice.
    p = presenter();
  }
  if (p) return p(report);
  // No display: the message goes to the standard error stream and the run goes on.
  std::cerr << (report.procedure.empty() ? "" : report.procedure + ": ") << report.message << "\n";
  // True makes stop() return to its caller instead of throwing.
  return true;
}

// Has no throw of its own; the message draws on the thread's status, so that is set first.
Level ErrorClass::throwFileError(int code, const std::string& file) {
  present({code, fileErrorMessage(code, file, errorStatus()), {}, false, fileErrorCaption(code)});
  return Level::Notify;
}

Level ErrorClass::throwFailure(const std::exception& failure, const std::string& file, const std::string& record) {
  errorStatus().set(failure, file);
  errorStatus().record = record;
  return throwFileError(errorStatus().code, file);
}

// A presenter that answers false ends the procedure through ProcedureAbort.
void ErrorClass::stop(const std::string& message) {
  if (!present({errorStatus().code, message, {}, true, {}})) throw ProcedureAbort();
}

void ErrorClass::notify(const std::string& message) { present({errorStatus().code, message, {}, false, {}}); }

namespace {
ErrorClass runtimeErrorManager;
std::atomic<ErrorClass*> currentErrorManager{nullptr};
}  // namespace

ErrorClass& defaultErrorManager() {
  // Loaded once, so a manager reset by another thread between test and use cannot yield null.
  ErrorClass* m = currentErrorManager.load();
  return m ? *m : runtimeErrorManager;
}

// Only the pointer is kept: the manager must outlive its use, and nullptr brings back the built-in
// one.
void setDefaultErrorManager(ErrorClass* manager) { currentErrorManager.store(manager); }

}  // namespace qt1cv
