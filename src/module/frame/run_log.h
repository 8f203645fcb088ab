// The run log of the long runs (RRU): each run starts it afresh with two header lines, adds detail
// lines, and at the end shows it to the user only when lines were added after the header.
#pragma once
#include <string>

namespace qt1cv {

class Window;

// Closes, removes, creates and opens the log again: it is empty and open for adding.
void ReiniciarLog();
// Appends one line (cut to 1500 characters, padded with blanks).
void addRunLogLine(const std::string& text);
// Bytes in the log now.
long runLogSize();
// The log's file name: the user's usual run log, or, while another process of the user holds
// that one, a numbered log of this process's own beside it.
std::string runLogName();
// Closes the log and gives up its name; the next use names it again, in the data folder of then.
void releaseRunLog();

// One run's use of the log (LogProceso).
class LogProceso {
 public:
  // Restarts the log, writes the two header lines and remembers the size after them.
  LogProceso(const std::string& line1, const std::string& line2);
  void add(const std::string& line) { addRunLogLine(line); }
  // Redisplays the current window; then shows the log when lines were added, or empties it.
  void finish();

 private:
  long headerSize_ = 0;
};

// Opens a file in the program the desktop associates with it, for the window `owner`; a failure
// shows the system's text followed by a line break and the file name, in a message box of that
// window. Without a window: the current one.
void ShellOpenFile(Window* owner, const std::string& fileName);
void ShellOpenFile(const std::string& fileName);
// The text of an open-document result (blank for success and for codes without a text).
std::string shellOpenErrorText(int result);

// Today as the run logs' headers write it (@d6.).
std::string todayForLog();

}  // namespace qt1cv
