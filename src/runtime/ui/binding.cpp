/*
 * Turns stored values into the text a control shows and typed text back into stored values. A
 * Binding hands each call to a Source chosen by its constructor, and the sources share the parsing
 * and formatting helpers, which go by the picture's kind. refusal() only checks and words a
 * message, while assign() stores and does not repeat the range checks of fields and integer
 * locals, so refusal() has to be asked first. Sources point at the caller's storage, which must
 * outlive the binding and its copies.
 */
#include "runtime/ui/binding.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "runtime/core/codepage.h"
#include "runtime/core/text.h"

namespace qt1cv {

namespace {

// Without a picture the six decimals of std::to_string are trimmed: 12.5 becomes "12.500000" and
// then "12.5", while 3 becomes "3." and then "3".
std::string formatNumber(double v, const Picture* p) {
  if (!p) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  switch (p->kind()) {
    // Dates and times are whole numbers here; a fraction is dropped before formatting.
    case Picture::Kind::Date: return p->formatDate(static_cast<long>(v));
    case Picture::Kind::Time: return p->formatTime(static_cast<long>(v));
    case Picture::Kind::Number: return p->formatNumber(v);
    // The number is first written as without a picture, and the text picture is applied to that;
    // the inner call ends in the branch above.
    case Picture::Kind::Text: return p->formatText(formatNumber(v, nullptr));
  }
  return {};
}

// Returns nullopt for text that cannot be read, which makes assign() return false and leave the
// value alone. A text picture is treated like no picture.
std::optional<double> parseNumber(std::string_view input, const Picture* p) {
  if (p && p->kind() == Picture::Kind::Date) {
    auto d = p->parseDate(input);
    return d ? std::optional<double>(static_cast<double>(*d)) : std::nullopt;
  }
  if (p && p->kind() == Picture::Kind::Time) {
    auto t = p->parseTime(input);
    return t ? std::optional<double>(static_cast<double>(*t)) : std::nullopt;
  }
  if (p && p->kind() == Picture::Kind::Number) return p->parseNumber(input);
  std::string s = trim(input);
  // Without a date, time or number picture, blank input counts as zero, so clearing the control
  // stores 0.
  if (s.empty()) return 0.0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The whole text must be a number: "12x" stops at the x and is refused.
  if (end == s.c_str() || *end != '\0') return std::nullopt;
  return v;
}

// Fixed notation, so that a message shows 3000000000 and not 3e+09.
std::string numberText(double v) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed).ptr;
  return std::string(buffer, end);
}

std::string outOfRange(double v, long long low, long long high) {
  return "El valor " + numberText(v) + " no cabe en este campo: admite de " + std::to_string(low) + " a " +
         std::to_string(high);
}

// A number outside [low, high] is refused (what cannot be read is left to assign).
std::string rangeRefusal(std::string_view input, const Picture* p, long long low, long long high) {
  const auto v = parseNumber(input, p);
  // Both limits are allowed: with 0 and 255, "255" passes and "256" gets the message. Unreadable
  // input passes here too, because assign() is what refuses it.
  if (!v || (*v >= static_cast<double>(low) && *v <= static_cast<double>(high))) return {};
  return outOfRange(*v, low, high);
}

std::string textRefusal(std::string_view input) {
  const auto bad = firstUnstorable(input);
  if (!bad) return {};
  // A null character cannot be shown inside the message, so it has wording of its own.
  if (*bad == std::string(1, '\0')) return "El texto contiene un carácter nulo, que no se puede guardar";
  return "El texto contiene el carácter \"" + *bad + "\", que no se puede guardar";
}

// A picture of another kind is applied to the number the text spells; text that spells none is
// shown as it is, only clipped.
std::string formatText(const std::string& v, const Picture* p) {
  if (p && p->kind() == Picture::Kind::Text) return p->formatText(v);
  if (p) {
    auto n = parseNumber(v, nullptr);
    return n ? formatNumber(*n, p) : clip(v);
  }
  return clip(v);
}

// Applies the picture's width and then the capacity; 0 for either means no limit from it.
std::string cutInput(std::string_view input, const Picture* p, std::size_t capacity) {
  std::string s(input);
  if (p && p->kind() == Picture::Kind::Text && p->width() > 0) s = cutToWidth(s, static_cast<std::size_t>(p->width()));
  if (capacity > 0) s = cutToWidth(s, capacity);
  return s;
}

// Binds one field of a record by index. The field's type in the layout decides how it is shown,
// read and checked.
class FieldSource : public Binding::Source {
 public:
  FieldSource(Record& record, int index) : record_(&record), index_(index) {}
  const Record* record(int& field) const override {
    field = index_;
    return record_;
  }
  const FieldDesc& desc() const { return record_->layout().fields[static_cast<std::size_t>(index_)]; }

  std::string format(const Picture* p) const override {
    switch (desc().type) {
      case FieldType::CString:
      case FieldType::String:
      case FieldType::Reserved: return formatText(record_->text(index_), p);
      case FieldType::Decimal:
        // The exact decimal is used with a number picture or none; only the other pictures go
        // through a double.
        if (p && p->kind() == Picture::Kind::Number) return p->formatDecimal(record_->decimal(index_));
        if (!p) return record_->decimal(index_).toString();
        return formatNumber(record_->real(index_), p);
      default: return formatNumber(record_->real(index_), p);
    }
  }

  bool assign(std::string_view input, const Picture* p) override {
    if (record_->isTextField(index_)) {
      // Only the picture's width cuts the input here; no capacity is passed.
      record_->setText(index_, cutInput(input, p, 0));
      return true;
    }
    if (desc().type == FieldType::Decimal) {
      auto d = exactNumber(input, p);
      if (!d) return false;
      record_->setDecimal(index_, *d);
      return true;
    }
    auto v = parseNumber(input, p);
    if (!v) return false;
    record_->setReal(index_, *v);
    return true;
  }

  // Checks without touching the record. Types not listed, such as Real, get no message.
  std::string refusal(std::string_view input, const Picture* p) const override {
    const auto& d = desc();
    switch (d.type) {
      case FieldType::CString:
      case FieldType::String: return textRefusal(input);
      case FieldType::Byte: return rangeRefusal(input, p, 0, 255);
      case FieldType::Short: return rangeRefusal(input, p, -32768, 32767);
      case FieldType::Long: return rangeRefusal(input, p, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max());
      case FieldType::Decimal: return decimalRefusal(input, p);
      default: return {};
    }
  }

  std::size_t capacity() const override {
    const auto& d = desc();
    // One byte is kept for the terminating null: a size of 21 holds 20 characters.
    if (d.type == FieldType::CString) return static_cast<std::size_t>(d.size - 1);
    if (d.type == FieldType::String) return static_cast<std::size_t>(d.size);
    return 0;
  }
  // The address of the field's bytes inside the record, so two bindings made separately for the
  // same field compare equal in sameAs().
  const void* storage() const override { return record_->data() + desc().offset; }

 private:
  std::optional<Decimal> exactNumber(std::string_view input, const Picture* p) const {
    if (p && p->kind() == Picture::Kind::Number) return p->parseDecimal(input);
    // Blank input is read as "0", as for the other numbers.
    if (!p) return Decimal::parse(trim(input).empty() ? "0" : trim(input), desc().scale);
    auto v = parseNumber(input, p);
    return v ? std::optional<Decimal>(Decimal::fromDouble(*v, desc().scale)) : std::nullopt;
  }

  // More digits than DECIMAL(precision, scale) holds.
  std::string decimalRefusal(std::string_view input, const Picture* p) const {
    const auto& d = desc();
    // Declared outside the try so that the message can show the parsed value when packing failed,
    // or the typed text when parsing itself threw.
    std::optional<Decimal> v;
    try {
      v = exactNumber(input, p);
      if (!v) return {};
      // Whether the value fits is found by packing it into a scratch buffer; an exception means
      // that it does not. For DECIMAL(7,2) the message allows 5 integer digits and 2 decimals.
      std::vector<unsigned char> packed(static_cast<std::size_t>(Decimal::packedSize(d.precision)));
      v->rescaled(d.scale).toPacked(packed.data(), d.precision);
      return {};
    } catch (const std::exception&) {
      return "El valor " + (v ? v->toString() : trim(input)) + " no cabe en este campo: admite " +
             std::to_string(d.precision - d.scale) + " cifras enteras y " + std::to_string(d.scale) + " decimales";
    }
  }

  Record* record_;
  int index_;
};

// Binds a std::string. Assigning to it always succeeds, because input that is too long is cut
// rather than refused.
class TextSource : public Binding::Source {
 public:
  TextSource(std::string& v, std::size_t capacity) : v_(&v), capacity_(capacity) {}
  std::string format(const Picture* p) const override { return formatText(*v_, p); }
  bool assign(std::string_view input, const Picture* p) override {
    *v_ = cutInput(input, p, capacity_);
    return true;
  }
  std::size_t capacity() const override { return capacity_; }
  const void* storage() const override { return v_; }

 private:
  std::string* v_;
  std::size_t capacity_;
};

class SharedTextSource : public Binding::Source {
 public:
  explicit SharedTextSource(SharedText& v) : v_(&v) {}
  std::string format(const Picture* p) const override { return formatText(v_->get(), p); }
  bool assign(std::string_view input, const Picture* p) override {
    *v_ = cutInput(input, p, 0);
    return true;
  }
  // Only reported: assign() above cuts to the picture's width and does not apply this limit
  // itself.
  std::size_t capacity() const override { return v_->capacity(); }
  const void* storage() const override { return v_; }

 private:
  SharedText* v_;
};

template <typename T>
class NumberSource : public Binding::Source {
 public:
  explicit NumberSource(T& v) : v_(&v) {}
  std::string format(const Picture* p) const override { return formatNumber(static_cast<double>(*v_), p); }
  // An int or long local holds what a LONG holds.
  std::string refusal(std::string_view input, const Picture* p) const override {
    // Decided at compile time: only integer variables have a range to check, and a double accepts
    // any number that can be read.
    if constexpr (std::is_integral_v<T>)
      return rangeRefusal(input, p, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    return {};
  }
  bool assign(std::string_view input, const Picture* p) override {
    // The range is left to refusal(). For an integer variable the fraction is dropped: 12.7 stores
    // 12.
    auto v = parseNumber(input, p);
    if (!v) return false;
    *v_ = static_cast<T>(*v);
    return true;
  }
  const void* storage() const override { return v_; }

 private:
  T* v_;
};

class ComputedSource : public Binding::Source {
 public:
  explicit ComputedSource(std::function<std::string()> f) : f_(std::move(f)) {}
  std::string format(const Picture* p) const override { return formatText(f_(), p); }
  bool assign(std::string_view, const Picture*) override { return false; }
  // Its own address stands for the storage, so a computed binding is the same only as copies that
  // share this source.
  const void* storage() const override { return this; }

 private:
  std::function<std::string()> f_;
};

// A process-wide LONG (a date or time by its picture): read and set whole, never half-written.
class SharedLongSource : public Binding::Source {
 public:
  explicit SharedLongSource(SharedNumber<long>& v) : v_(&v) {}
  std::string format(const Picture* p) const override { return formatNumber(static_cast<double>(v_->get()), p); }
  bool assign(std::string_view input, const Picture* p) override {
    auto v = parseNumber(input, p);
    if (!v || *v < static_cast<double>(std::numeric_limits<long>::min()) ||
        *v > static_cast<double>(std::numeric_limits<long>::max()))
      return false;
    *v_ = static_cast<long>(*v);
    return true;
  }
  const void* storage() const override { return v_; }

 private:
  SharedNumber<long>* v_;
};

}  // namespace

Binding::Binding(SharedNumber<long>& number) : source_(std::make_shared<SharedLongSource>(number)) {}
// Keeps the record and the index, not the Field object, so it is the record that must live on.
Binding::Binding(Field& field) : source_(std::make_shared<FieldSource>(field.record(), field.index())) {}
Binding::Binding(std::string& text, std::size_t capacity) : source_(std::make_shared<TextSource>(text, capacity)) {}
Binding::Binding(long& number) : source_(std::make_shared<NumberSource<long>>(number)) {}
Binding::Binding(int& number) : source_(std::make_shared<NumberSource<int>>(number)) {}
Binding::Binding(double& number) : source_(std::make_shared<NumberSource<double>>(number)) {}
Binding::Binding(SharedText& text) : source_(std::make_shared<SharedTextSource>(text)) {}

Binding Binding::field(Record& record, int index) {
  Binding b;
  b.source_ = std::make_shared<FieldSource>(record, index);
  return b;
}

Binding Binding::computed(std::function<std::string()> text) {
  Binding b;
  b.source_ = std::make_shared<ComputedSource>(std::move(text));
  return b;
}

std::string Binding::format(const Picture* picture) const { return source_ ? source_->format(picture) : std::string(); }

bool Binding::assign(std::string_view input, const Picture* picture) {
  // A binding without a source refuses every assignment.
  return source_ && source_->assign(input, picture);
}

std::string Binding::refusal(std::string_view input, const Picture* picture) const {
  return source_ ? source_->refusal(input, picture) : std::string();
}

std::size_t Binding::capacity() const { return source_ ? source_->capacity() : 0; }

// Compares addresses, not values. An empty binding equals nothing, not even another empty one.
bool Binding::sameAs(const Binding& other) const {
  return source_ && other.source_ && source_->storage() == other.source_->storage();
}

}  // namespace qt1cv

namespace qt1cv {

// Only field sources override this; for the others `field` is left as the caller set it.
const Record* Binding::record(int& field) const { return source_ ? source_->record(field) : nullptr; }

}  // namespace qt1cv
