// Waiting for the database's write lock that another process holds: every write waits the same
// bounded time, and the user is shown the wait cursor while it waits.
#pragma once
#include <chrono>
#include <functional>

namespace qt1cv {

// How long a write waits for another process's lock before it is refused as busy (30 s unless
// set otherwise); process-wide, read at each wait.
std::chrono::milliseconds lockWaitLimit();
void setLockWaitLimit(std::chrono::milliseconds limit);

// Told, on the waiting thread, true when a call of that thread starts waiting for the lock and
// false when the call no longer waits (it got the lock or gave up). Process-wide; empty: nobody.
using LockWaitObserver = std::function<void(bool waiting)>;
void setLockWaitObserver(LockWaitObserver observer);

// The waits of one connection, as its driver sees them.
class LockWait {
 public:
  // The database found the lock held for the `attempt`-th time (from 0) in one call: sleeps a
  // little and answers true to try again, or false once the limit has passed.
  bool again(int attempt);
  // The call that may have waited has returned: inline, as every call of a connection ends here.
  void over() {
    if (waiting_) stopWaiting();
  }

 private:
  void stopWaiting();
  bool waiting_ = false;
  std::chrono::steady_clock::time_point since_;
};

}  // namespace qt1cv
