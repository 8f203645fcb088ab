/*
 * Spaces out the retries of a call that finds the lock held, up to a process-wide limit, and tells
 * the observer when waiting starts and ends.
 */
#include "runtime/data/lock_wait.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace qt1cv {

namespace {

std::atomic<long long> limitMs{30000};

std::mutex observerMutex;
LockWaitObserver& observer() {
  static LockWaitObserver o;
  return o;
}

void tell(bool waiting) {
  // Copied under the mutex but called after its release, so an observer may call
  // setLockWaitObserver without deadlock.
  LockWaitObserver o;
  {
    std::lock_guard lock(observerMutex);
    o = observer();
  }
  if (o) o(waiting);
}

}  // namespace

std::chrono::milliseconds lockWaitLimit() { return std::chrono::milliseconds(limitMs.load()); }
void setLockWaitLimit(std::chrono::milliseconds limit) { limitMs.store(std::max<long long>(0, limit.count())); }

void setLockWaitObserver(LockWaitObserver o) {
  std::lock_guard lock(observerMutex);
  observer() = std::move(o);
}

bool LockWait::again(int attempt) {
  auto now = std::chrono::steady_clock::now();
  if (attempt == 0 || !waiting_) {
    if (!waiting_) tell(true);
    waiting_ = true;
    since_ = now;
  }
  auto left = lockWaitLimit() - std::chrono::duration_cast<std::chrono::milliseconds>(now - since_);
  if (left <= std::chrono::milliseconds(0)) return false;
  // Short sleeps first, so that a lock held for a moment costs little; then every 50 ms.
  auto step = std::chrono::milliseconds(std::min(50, 1 + 2 * attempt));
  // Steps grow 1, 3, 5 ms and reach 50 at attempt 25; the sleep asked for is cut to the time left.
  std::this_thread::sleep_for(std::min(step, left));
  return true;
}

void LockWait::stopWaiting() {
  waiting_ = false;
  tell(false);
}

}  // namespace qt1cv
