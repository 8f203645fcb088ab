// Scripted runs: a script plays the user on the test display, one action a line, and the player
// prints a transcript of what was shown. The first expectation that fails ends the run.
//
//   # a comment
//   wait "Convenios de Facturacion"        the window with this caption becomes the current one
//   press ?Insert:3
//   type ?CNV:CONVENIO "C001"
//   key Alt+F12
//   answer Yes
//   expect ?CNV:CONVENIO "C001"
//   close
//
// Words are separated by blanks; a word with blanks is written in double quotes, with a
// backslash before a quote or backslash inside. Every action is listed in the README.
#pragma once
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/ui/test_display.h"

namespace qt1cv::host {

// A script that cannot be read; the text names the file and line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptStep {
  int line = 0;
  std::string text;  // the line as written
  std::string action;
  std::vector<std::string> args;
};

// What a script may hold: lines of at most kMaxScriptLine characters, kMaxScriptSize bytes in all.
constexpr std::size_t kMaxScriptLine = 4096;
constexpr std::size_t kMaxScriptSize = 4 * 1024 * 1024;

// Reads a whole script, checking every action and its arguments before anything runs. Throws
// ScriptError for a line or a script beyond the limits.
std::vector<ScriptStep> parseScript(std::istream& in, const std::string& name);
// The key code of a key name: "Enter", "F12", "Alt+F12", "Ctrl+Shift+Delete", "A", or a number.
int parseKeyName(const std::string& name);

class ScriptPlayer {
 public:
  ScriptPlayer(TestDisplay& ui, std::ostream& transcript);
  // Plays the steps against the running procedure, then waits for it (and every procedure it
  // started) to end. True when every step passed; on the first failure the transcript ends with
  // what went wrong and what was on the screen.
  bool play(const std::vector<ScriptStep>& steps, TestDisplay::Run& run);
  // Why the run failed (empty when it passed).
  const std::string& failure() const { return failure_; }
  // The line of the step that failed; 0 when the run failed after the last step.
  int failedLine() const { return failedLine_; }
  // The run failed at a step the script cannot make as written on the window it met (a tab the
  // sheet does not have, typing into a control that is not an entry): the script is at fault.
  bool scriptFault() const { return scriptFault_; }

  struct Impl;  // the state of one run (script.cpp)

 private:
  TestDisplay& ui_;
  std::ostream& out_;
  std::string failure_;
  int failedLine_ = 0;
  bool scriptFault_ = false;
};

}  // namespace qt1cv::host
