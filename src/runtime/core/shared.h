// Process-wide values shared by every thread (the GLO: and KRF: globals). Each access is guarded,
// so no access is a data race; a sequence of accesses is not atomic as a whole.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "runtime/core/text.h"

namespace qt1cv {

// Text of a fixed capacity in characters (CSTRING(n) holds n-1, STRING(n) holds n): longer values are cut.
class SharedText {
 public:
  explicit SharedText(std::size_t capacity) : capacity_(capacity) {}
  SharedText(const SharedText&) = delete;
  SharedText& operator=(const SharedText&) = delete;

  SharedText& operator=(std::string_view v) {
    std::lock_guard lock(mutex_);
    value_ = cutToWidth(v, capacity_);
    return *this;
  }
  SharedText& operator=(const std::string& v) { return *this = std::string_view(v); }
  SharedText& operator=(const char* v) { return *this = std::string_view(v); }
  // Sets the value only when it is blank, in one step under the lock; returns the value then held.
  std::string setIfBlank(std::string_view v) {
    std::lock_guard lock(mutex_);
    if (isBlank(value_)) value_ = cutToWidth(v, capacity_);
    return value_;
  }
  std::string get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  operator std::string() const { return get(); }
  std::string clip() const { return qt1cv::clip(get()); }
  bool operator==(std::string_view v) const { return sameText(get(), v); }
  std::size_t capacity() const { return capacity_; }

 private:
  mutable std::mutex mutex_;
  std::size_t capacity_;
  std::string value_;
};

// A shared number (BYTE, SHORT, LONG, REAL).
template <typename T>
class SharedNumber {
 public:
  SharedNumber(T v = T{}) : value_(v) {}
  SharedNumber(const SharedNumber&) = delete;
  SharedNumber& operator=(T v) {
    value_.store(v);
    return *this;
  }
  T get() const { return value_.load(); }
  operator T() const { return value_.load(); }

 private:
  std::atomic<T> value_;
};

// A flag that several threads raise at once: it counts who holds it up and reads as 1 while
// anyone does, so one holder lowering it does not clear it for the others.
class SharedCount {
 public:
  void raise() { ++count_; }
  void lower() { --count_; }
  unsigned char get() const { return count_.load() > 0 ? 1 : 0; }
  operator unsigned char() const { return get(); }

  // Holds the flag up for its lifetime, however the scope ends (an error unwinding included).
  class Raised {
   public:
    explicit Raised(SharedCount& flag) : flag_(flag) { flag_.raise(); }
    ~Raised() { flag_.lower(); }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

   private:
    SharedCount& flag_;
  };

 private:
  std::atomic<long> count_{0};
};

}  // namespace qt1cv
