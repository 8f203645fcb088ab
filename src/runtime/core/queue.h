// Typed in-memory queues (the system's QUEUE): a current-entry buffer, entries by 1-based
// position, keyed fetch, sorted insert and sorting by field names.
//
// An entry type declares its fields once, as data, in a static member function:
//
//   struct QCLEntry {
//     FixedText<60> INDICE;
//     unsigned char PORCOMPANIA = 0;
//     static const QueueFields<QCLEntry>& fields() {
//       static const QueueFields<QCLEntry> f{queueField("INDICE", &QCLEntry::INDICE, QueueCompare::NoCase),
//                                            queueField("PORCOMPANIA", &QCLEntry::PORCOMPANIA)};
//       return f;
//     }
//   };
//
// Orders name those fields: "+INDICE,-PORCOMPANIA" or "INDICE,PORCOMPANIA" ('+' ascending, the
// default; '-' descending; a "PRE:" prefix before a name is ignored). Texts compare without their
// trailing blanks, numbers numerically.
#pragma once
#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/core/text.h"

namespace qt1cv {

// Text of at most N bytes (a CSTRING(N+1) or STRING(N) member): longer values are cut.
template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t capacity = N;
  FixedText() = default;
  FixedText(std::string_view v) : value_(cutToWidth(v, N)) {}
  FixedText(const std::string& v) : FixedText(std::string_view(v)) {}
  FixedText(const char* v) : FixedText(std::string_view(v)) {}
  FixedText& operator=(std::string_view v) {
    value_ = cutToWidth(v, N);
    return *this;
  }
  FixedText& operator=(const std::string& v) { return *this = std::string_view(v); }
  FixedText& operator=(const char* v) { return *this = std::string_view(v); }

  const std::string& str() const { return value_; }
  std::string clip() const { return qt1cv::clip(value_); }
  operator std::string() const { return value_; }
  bool operator==(std::string_view v) const { return sameText(value_, v); }
  template <std::size_t M>
  bool operator==(const FixedText<M>& other) const {
    return sameText(value_, other.str());
  }

 private:
  std::string value_;
};

enum class QueueCompare { Exact, NoCase };

// One named field of an entry type and how two entries compare on it (<0, 0, >0).
template <typename Entry>
struct QueueField {
  std::string name;
  std::function<int(const Entry&, const Entry&)> compare;
};

template <typename Entry>
using QueueFields = std::vector<QueueField<Entry>>;

namespace queue_detail {

// Texts without trailing blanks, upper-cased for NoCase.
int compareText(std::string_view a, std::string_view b, QueueCompare how);

// A parsed order: field indexes with their direction.
struct OrderTerm {
  std::size_t field;
  bool descending;
};
// Throws std::invalid_argument for a name that `names` lacks.
std::vector<OrderTerm> parseOrder(std::string_view order, const std::vector<std::string>& names);

template <std::size_t N>
std::string_view textOf(const FixedText<N>& t) {
  return t.str();
}
inline std::string_view textOf(const std::string& s) { return s; }

template <typename T>
int compareMember(const T& a, const T& b, QueueCompare how) {
  if constexpr (std::is_arithmetic_v<T>) {
    return a < b ? -1 : (b < a ? 1 : 0);
  } else {
    return compareText(textOf(a), textOf(b), how);
  }
}

}  // namespace queue_detail

template <typename Entry, typename T>
QueueField<Entry> queueField(std::string name, T Entry::*member, QueueCompare how = QueueCompare::Exact) {
  return {std::move(name),
          [member, how](const Entry& a, const Entry& b) { return queue_detail::compareMember(a.*member, b.*member, how); }};
}

template <typename Entry>
class Queue {
 public:
  // The current entry: what add, put and the keyed fetch take, and what get and fetch fill.
  Entry buffer{};

  long records() const { return static_cast<long>(entries_.size()); }
  // Position of the entry last read, added or put; 0 when none.
  long pointer() const { return pointer_; }

  // Appends the buffer.
  void add() {
    entries_.push_back(buffer);
    pointer_ = records();
  }
  // Inserts the buffer at `position` (1-based); a position past the end appends.
  void add(long position) {
    long at = std::clamp(position, 1L, records() + 1);
    entries_.insert(entries_.begin() + (at - 1), buffer);
    pointer_ = at;
  }
  // Inserts the buffer after every entry that does not sort after it in `order`.
  void addSorted(std::string_view order) {
    auto terms = parse(order);
    auto it = std::upper_bound(entries_.begin(), entries_.end(), buffer,
                               [&](const Entry& a, const Entry& b) { return compare(a, b, terms) < 0; });
    pointer_ = static_cast<long>(it - entries_.begin()) + 1;
    entries_.insert(it, buffer);
  }

  // Copies the entry at `position` into the buffer; false (buffer unchanged) when there is none.
  bool get(long position) {
    if (position < 1 || position > records()) return false;
    buffer = entries_[static_cast<std::size_t>(position - 1)];
    pointer_ = position;
    return true;
  }
  // Keyed fetch: copies the first entry whose named fields equal the buffer's into the buffer;
  // false (buffer unchanged) when none does.
  bool fetch(std::string_view keyFields) {
    auto terms = parse(keyFields);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (compare(entries_[i], buffer, terms) == 0) {
        buffer = entries_[i];
        pointer_ = static_cast<long>(i) + 1;
        return true;
      }
    }
    return false;
  }

  // Keyed fetch that leaves the queue and its buffer alone: a copy of the first entry whose named
  // fields equal `probe`'s, or nullopt.
  std::optional<Entry> find(const Entry& probe, std::string_view keyFields) const {
    auto terms = parse(keyFields);
    for (const Entry& e : entries_)
      if (compare(e, probe, terms) == 0) return e;
    return std::nullopt;
  }

  // Writes the buffer over the entry at pointer(); false when there is none.
  bool put() {
    if (pointer_ < 1 || pointer_ > records()) return false;
    entries_[static_cast<std::size_t>(pointer_ - 1)] = buffer;
    return true;
  }
  // Removes the entry at pointer(); false when there is none.
  bool remove() {
    if (pointer_ < 1 || pointer_ > records()) return false;
    entries_.erase(entries_.begin() + (pointer_ - 1));
    pointer_ = 0;
    return true;
  }
  // Removes every entry (the buffer keeps its values).
  void free() {
    entries_.clear();
    pointer_ = 0;
  }

  // Sorts the entries by `order`; entries that compare equal keep their order.
  void sort(std::string_view order) {
    auto terms = parse(order);
    std::stable_sort(entries_.begin(), entries_.end(),
                     [&](const Entry& a, const Entry& b) { return compare(a, b, terms) < 0; });
    pointer_ = 0;
  }

 private:
  static std::vector<queue_detail::OrderTerm> parse(std::string_view order) {
    static const std::vector<std::string> names = [] {
      std::vector<std::string> n;
      for (const auto& f : Entry::fields()) n.push_back(f.name);
      return n;
    }();
    return queue_detail::parseOrder(order, names);
  }
  static int compare(const Entry& a, const Entry& b, const std::vector<queue_detail::OrderTerm>& terms) {
    for (const auto& t : terms) {
      int c = Entry::fields()[t.field].compare(a, b);
      if (c != 0) return t.descending ? -c : c;
    }
    return 0;
  }

  std::vector<Entry> entries_;
  long pointer_ = 0;
};

// A value shared by every thread: each use holds its lock (recursive, so that a routine holding
// it may call another that takes it again on the same thread).
//   auto qcl = GLO.QCL.lock();
//   qcl->buffer.INDICE = "Ccosto";
//   if (qcl->fetch("INDICE")) ...
template <typename T>
class Guarded {
 public:
  class Lock {
   public:
    Lock(std::recursive_mutex& m, T& value) : lock_(m), value_(&value) {}
    T* operator->() const { return value_; }
    T& operator*() const { return *value_; }

   private:
    std::unique_lock<std::recursive_mutex> lock_;
    T* value_;
  };

  Lock lock() { return Lock(mutex_, value_); }

 private:
  std::recursive_mutex mutex_;
  T value_{};
};

}  // namespace qt1cv
