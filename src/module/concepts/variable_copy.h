// The copy of a concept's variables onto another concept of the same agreement: the rows of the
// pattern concept whose names lie in a range are read with one statement, then written under the
// target concept; a variable the target already has is written over. When asked, the target is
// also created in the concept master (CPT) and among the agreement's concepts (CPTV).
//
// The whole copy is one transaction: when a row or a concept cannot be written the copy ends, the
// target is left as it was, and the error is reported.
#pragma once
#include <functional>
#include <string>

namespace qt1cv {

struct VariableCopy {
  std::string agreement;  // LOC:CONVENIO
  std::string pattern;    // LOC:CDGCPT
  std::string first;      // LOC:VRBINI
  std::string last;       // LOC:VRBFNL
  std::string target;     // LOC:CPTSLD
  bool createTarget = false;
  // Called before each row read and each row written, with its progress text.
  std::function<void(const std::string& progress)> onRow = {};
};

struct VariableCopyResult {
  // Refused: the database refused the statement that reads the range (the stop dialog said so,
  // nothing was read);
  // Failed: a write was refused and the copy ended with nothing written.
  enum class Outcome { Copied, Refused, Failed } outcome = Outcome::Copied;
  long read = 0;     // rows of the range
  long written = 0;  // rows added or written over
  std::string error;  // Failed: what refused the copy, for the user
};

// Runs the copy on the calling thread's files and connection.
VariableCopyResult CopyVariables(const VariableCopy& copy);

}  // namespace qt1cv
