// SqlQueryLoop: rows chosen by a statement built as text and read through a file's SQL
// pass-through, one by one into the file's record buffer.
//
//   SqlQueryLoop q(AccessCNV, SqlOnError::A("  CNV "));
//   if (debug) q.setDebugLog([](const std::string& s) { addRunLogLine(" FILTRADO CNV " + s); });
//   EventPump pump;
//   q.each(SqlText("SELECT * FROM CNV  WHERE  CNV.CONVENIO  >= ") + FNSQLFMT(first) + ...,
//          [&] { ... CNV holds the row ... }, &pump);
//
// The statement goes into a statement buffer (CSTRING(10040) unless told otherwise); one that does
// not fit is refused whole, never cut, and reported like a statement the database refuses
// (error 801, "Sentencia SQL demasiado larga"). Literals made by FNSQLFMT stay bound parameters;
// the statement's text form (literals written out) is what logs, messages and the clipboard get.
// A refused statement is reported, in the caller's variant, before any row is read; then the loop
// has no rows (unless the user ends the procedure at the stop dialog: ProcedureAbort unwinds it).
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "runtime/data/file_manager.h"
#include "runtime/data/sql.h"

namespace qt1cv {

class EventPump;

// What a refused statement does. `errorText` is the runtime's error text (ERROR()), `code` its
// number (ERRORCODE()), `driver` the driver's message (FILEERROR()).
struct SqlOnError {
  enum class Kind { A, B, C, D, E, F };
  Kind kind = Kind::A;
  std::string text;  // A: the separator; D: the text before the driver's message
  std::function<void(const std::string& driver, const std::string& statement)> log;  // F

  // Stop dialog: errorText & separator & driver.
  static SqlOnError A(std::string separator) { return {Kind::A, std::move(separator), {}}; }
  // Stop dialog: code & " " & driver.
  static SqlOnError B() { return {Kind::B, {}, {}}; }
  // Statement on the clipboard, then stop dialog: errorText & " " & driver & " " & statement.
  static SqlOnError C() { return {Kind::C, {}, {}}; }
  // Message prefix & driver; statement on the clipboard; message with the statement; goes on.
  static SqlOnError D(std::string prefix = {}) { return {Kind::D, std::move(prefix), {}}; }
  // Nothing shown.
  static SqlOnError E() { return {Kind::E, {}, {}}; }
  // `log(driver, statement)`, nothing shown; the run goes on.
  static SqlOnError F(std::function<void(const std::string&, const std::string&)> log) {
    return {Kind::F, {}, std::move(log)};
  }
};

class SqlQueryLoop {
 public:
  explicit SqlQueryLoop(FileManager& file, SqlOnError onError, std::size_t bufferBytes = 10040);

  // The debug switch: when set, every statement that fits the buffer is handed to `log` (the
  // member writes it to its run log in its own form) before it runs.
  void setDebugLog(std::function<void(const std::string& statement)> log) { debugLog_ = std::move(log); }

  // Puts the statement in the buffer, logs it, and runs it (trailing blanks removed). False when
  // it was refused, after the variant's handling; the loop then yields no rows.
  bool open(const SqlText& statement);
  // The next row into the file's record buffer; false when no row is left.
  bool next();
  // open(), then `row` for each row read (with `pump`, when given, counting it first). Returns
  // the number of rows read.
  long each(const SqlText& statement, const std::function<void()>& row, EventPump* pump = nullptr);

  const StatementBuffer& buffer() const { return buffer_; }
  FileManager& file() const { return file_; }

 private:
  void refused(const std::string& statement);

  FileManager& file_;
  SqlOnError onError_;
  StatementBuffer buffer_;
  std::function<void(const std::string&)> debugLog_;
  bool rows_ = false;
};

}  // namespace qt1cv
