// Another process writing to the embedded database: a connection of its own that holds the
// file's write lock from construction until released, and a short wait for the lock meanwhile.
#pragma once
#include <chrono>
#include <memory>

#include "runtime/data/driver.h"

namespace qt1cv {

class HeldWriteLock {
 public:
  // Holds the lock of the configured SQLite database; writes of this process wait `wait` for it.
  explicit HeldWriteLock(std::chrono::milliseconds wait = std::chrono::milliseconds(300));
  ~HeldWriteLock();  // releases it, and writes wait as long as usual again
  HeldWriteLock(const HeldWriteLock&) = delete;
  HeldWriteLock& operator=(const HeldWriteLock&) = delete;
  void release();
  std::chrono::milliseconds wait() const { return wait_; }

 private:
  std::unique_ptr<Connection> other_;
  std::chrono::milliseconds wait_;
  bool held_ = false;
};

}  // namespace qt1cv
