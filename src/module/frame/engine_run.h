// One engine run at a time in the process: the quote engines' work globals (GLO:) are the
// process's. A thread holds the run while an engine, or the data pass of a report an engine
// prints, reads and writes; whatever waits on the user during the run (a question, a report's
// device dialog, preview or mail) gives the run up meanwhile, so that an engine started from
// another window never waits on a dialog.
//
//   EngineRun run;                                   // waits for another thread's run to end
//   ... the engine ...
//   { UserWait asking; answer = message(...); }      // another thread's engine may run here
//   ... the engine goes on with the globals it had ...
//
// A report's pipeline waits on the user as a whole and takes the run back for its data pass
// (EngineRunResumed), so that only the data pass of a report an engine prints holds it.
#pragma once
#include <string>

namespace qt1cv {

class EngineRun {
 public:
  // Waits until no other thread holds a run; on a thread that holds one already it only counts.
  EngineRun();
  ~EngineRun();
  EngineRun(const EngineRun&) = delete;
  EngineRun& operator=(const EngineRun&) = delete;
};

class UserWait {
 public:
  // Gives up the calling thread's run, if it holds one, keeping the globals of the run.
  UserWait();
  // Takes the run back and puts the run's globals back as they were.
  ~UserWait();
  UserWait(const UserWait&) = delete;
  UserWait& operator=(const UserWait&) = delete;

 private:
  friend class EngineRunResumed;
  void takeBack();
  void giveUp();
  int depth_ = 0;  // the runs nested on the thread when it gave them up
  std::string agreement_, contractAgreement_;  // GLO:CONVENIO, GLO:CNV_D
  UserWait* outer_ = nullptr;
};

// Inside the innermost UserWait of the thread, takes back the run it gave up, with the run's
// globals, and gives it up again at its end; nothing when that wait gave none up.
class EngineRunResumed {
 public:
  EngineRunResumed();
  ~EngineRunResumed();
  EngineRunResumed(const EngineRunResumed&) = delete;
  EngineRunResumed& operator=(const EngineRunResumed&) = delete;

 private:
  UserWait* wait_ = nullptr;
};

}  // namespace qt1cv
