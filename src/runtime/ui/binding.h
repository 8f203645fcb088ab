// What a control shows and edits: a record field, a local variable or a shared global, read and
// written through the control's picture. Bindings are used on the window's own thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/picture.h"
#include "runtime/core/shared.h"
#include "runtime/data/record.h"

namespace qt1cv {

class Binding {
 public:
  Binding() = default;
  Binding(Field& field);                               // NOLINT: a field binds as itself
  Binding(std::string& text, std::size_t capacity = 0);  // characters it holds (CSTRING(n): n-1); 0 no limit
  Binding(long& number);                               // NOLINT
  Binding(int& number);                                // NOLINT
  Binding(double& number);                             // NOLINT
  Binding(SharedText& text);                           // NOLINT
  Binding(SharedNumber<long>& number);                 // NOLINT: a shared LONG, DATE or TIME
  // A value computed for display only (assignments are refused).
  static Binding computed(std::function<std::string()> text);
  // Field `index` of `record`, as Binding(Field&) binds it.
  static Binding field(Record& record, int index);

  bool empty() const { return !source_; }
  // The value as the picture shows it (without a picture: as stored, trailing blanks removed).
  std::string format(const Picture* picture) const;
  // Stores what the user typed; false, leaving the value as it was, when the picture cannot read it.
  bool assign(std::string_view input, const Picture* picture);
  // Why what the user typed cannot be stored, as the message to show (blank: it can): a number
  // outside what the field's type holds, a character the record's code page cannot hold.
  std::string refusal(std::string_view input, const Picture* picture) const;
  // Characters the value can hold (0: no limit).
  std::size_t capacity() const;
  // True when both bind the same storage.
  bool sameAs(const Binding& other) const;
  // The record and field index of a field binding; nullptr for any other.
  const Record* record(int& field) const;

  struct Source {
    virtual ~Source() = default;
    virtual std::string format(const Picture* picture) const = 0;
    virtual bool assign(std::string_view input, const Picture* picture) = 0;
    virtual std::string refusal(std::string_view, const Picture*) const { return {}; }
    virtual std::size_t capacity() const { return 0; }
    virtual const void* storage() const = 0;
    virtual const Record* record(int& field) const { (void)field; return nullptr; }
  };

 private:
  std::shared_ptr<Source> source_;
};

}  // namespace qt1cv
