/*
 * Keeps one log file per process behind a mutex, and opens documents in their desktop program. The
 * file is named and claimed at its first use, and every access goes through logFile with the mutex
 * held. A run restarts the log, writes its two header lines and notes the size; at the end that
 * size decides whether the log is shown or emptied. The mutex is not recursive, so the public
 * functions take it themselves and must not be called by code that holds it.
 */
#include "module/frame/run_log.h"

#include <memory>
#include <mutex>
#include <optional>

#include "platform/datamodule/files.h"
#include "platform/datamodule/paths.h"
#include "platform/shell/shell.h"
#include "runtime/core/date.h"
#include "runtime/core/picture.h"
#include "runtime/data/file_claim.h"
#include "runtime/data/text_file.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"

namespace qt1cv {

namespace {

// The log is one file for the whole process; every run wipes what the last one left. Another
// process of the user that runs at the same time keeps a log of its own beside it, so that
// neither rewrites or removes the log the other is writing or showing.
std::mutex logMutex;
struct RunLog {
  // Declared before the file so that it is destroyed after it: members go in reverse order, and
  // the name stays claimed while the file object exists.
  std::optional<FileClaim> claim;
  std::unique_ptr<TextFile> file;
};
RunLog& runLog() {
  static RunLog log;
  return log;
}

// Named at first use, in the user's data folder of that moment (with logMutex held).
TextFile& logFile() {
  RunLog& log = runLog();
  if (!log.file) {
    const std::string usual = runLogFileName();
    log.claim = FileClaim::take(usual);
    // Without a claim the usual name is used all the same, so there is always a log to write to.
    log.file = std::make_unique<TextFile>(log.claim ? log.claim->name() : usual, 1500);
  }
  return *log.file;
}

}  // namespace

void releaseRunLog() {
  std::lock_guard lock(logMutex);
  RunLog& log = runLog();
  log.file.reset();
  log.claim.reset();
}

void ReiniciarLog() {
  std::lock_guard lock(logMutex);
  TextFile& f = logFile();
  f.close();
  f.remove();
  f.create();
  f.close();
  f.open();
}

void addRunLogLine(const std::string& text) {
  std::lock_guard lock(logMutex);
  RRU.LINEA = text;
  logFile().add(RRU.LINEA.str());
}

long runLogSize() {
  std::lock_guard lock(logMutex);
  return logFile().size();
}

std::string runLogName() {
  std::lock_guard lock(logMutex);
  return logFile().name();
}

LogProceso::LogProceso(const std::string& line1, const std::string& line2) {
  ReiniciarLog();
  addRunLogLine(line1);
  addRunLogLine(line2);
  headerSize_ = runLogSize();
}

void LogProceso::finish() {
  if (Window* w = Window::current()) w->display();
  // An unchanged size means that no line followed the header, so there is nothing to show.
  if (runLogSize() == headerSize_) {
    ReiniciarLog();
    return;
  }
  std::string name = runLogName();
  TextFile probe(name, 1500);
  if (!probe.exists()) return;
  {
    // The lock covers only the close: ShellOpenFile may put up a message box, and other threads'
    // log calls must not wait for the user to answer it.
    std::lock_guard lock(logMutex);
    logFile().close();
  }
  ShellOpenFile(Window::current(), name);
  std::lock_guard lock(logMutex);
  logFile().open();
}

std::string shellOpenErrorText(int result) {
  switch (result) {
    case 0: return "Out of memory or file is corrupt when running program";
    case 2: return "File not found";
    case 3: return "Path not found";
    case 5: return "Sharing violation";
    case 6: return "Data segment error";
    case 8: return "Not enough memory to run program";
    case 10: return "Incorrect Windows version";
    case 11: return "Invalid program file.  Non Windows or corrupt .exe file";
    case 12: return "Not a Windows program";
    case 13: return "MS-DOS 4.0 program";
    case 14: return "Unknown program type";
    case 15: return "Can not run a real mode program";
    case 16: return "This program is already running and can only have one instance running";
    case 19: return "This is a compressed program file";
    case 20: return "One or more run time libraries are missing or corrupt";
    case 21: return "This program requires 32bit extension for Windows";
    case 31: return "No program associated with this file";
    default: return {};
  }
}

void ShellOpenFile(Window* owner, const std::string& fileName) {
  std::string name = clip(fileName).substr(0, 255);
  int result = shellOpenDocument(name);
  // Results above 32 are successes. A 2 shows "File not found" with the name below it, while a 4
  // has no text and ends without a message.
  if (result > 32) return;
  std::string text = shellOpenErrorText(result);
  if (isBlank(text)) return;
  if (owner) messageOf(*owner, text + "\r\n" + name);
  else message(text + "\r\n" + name);
}

void ShellOpenFile(const std::string& fileName) { ShellOpenFile(Window::current(), fileName); }

std::string todayForLog() { return Picture::parse("@d6.").formatDate(today()); }

}  // namespace qt1cv
