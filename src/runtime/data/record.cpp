/*
 * Reads and writes the fields of a row in its fixed byte image, at the offset, size and type that
 * the layout gives. A getter or setter called for another type than the field's own hands over to
 * the one that fits and converts on the way. Database values come in through load and go out
 * through value, or through view and views, which point into the image where they can. Field and
 * Key turn a name into an index once, when made, and then work on the record they point to. The
 * layout is held by pointer, so it must outlive the record, and the record its Fields and Keys.
 */
#include "runtime/data/record.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "runtime/core/codepage.h"
#include "runtime/core/text.h"

namespace qt1cv {

namespace {

// Copied through memcpy because a field may start at any offset, where reading through a cast
// pointer could be misaligned. The number lies in the machine's own byte order.
template <typename T>
T fromBytes(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
void store(unsigned char* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// A text into `room` bytes at `p`; returns the bytes written. Plain ASCII that fits is copied as
// it is, anything else goes through the code page.
std::size_t storeText(std::string_view value, unsigned char* p, std::size_t room) {
  // The size test counts UTF-8 bytes, not characters. Five characters of which one takes two bytes
  // have size 6 and still fit a room of 5 once converted, so a text that looks too long is left to
  // the code page routine to cut.
  if (value.size() > room || asciiPrefix(value) != value.size())
    return toCodePageInto(value, reinterpret_cast<char*>(p), room);
  // An empty view may hold a null pointer, which memcpy must not be given even for no bytes.
  if (!value.empty()) std::memcpy(p, value.data(), value.size());
  return value.size();
}

// Dates and times are stored as plain 32-bit integers, like a Long.
bool isIntegerType(FieldType t) {
  return t == FieldType::Byte || t == FieldType::Short || t == FieldType::Long || t == FieldType::Date ||
         t == FieldType::Time;
}

}  // namespace

Record::Record(const FileLayout& layout) : layout_(&layout), image_(static_cast<std::size_t>(layout.size)) { clear(); }

Record& Record::operator=(const Record& other) {
  if (this == &other) return *this;
  // Another layout object is accepted when the image size is equal; the bytes are copied and this
  // record keeps its own layout.
  if (other.layout_ != layout_ && other.image_.size() != image_.size())
    throw std::logic_error("record assignment between different files");
  image_ = other.image_;
  return *this;
}

void Record::setImage(const std::vector<unsigned char>& image) {
  // The image keeps the size it was made with, because field offsets are used without a bounds
  // check.
  if (image.size() != image_.size()) throw std::logic_error(layout_->prefix + ": record image of wrong size");
  image_ = image;
}

// A copy of the layout's blank image, into the image where it lies (made anew for a layout its
// builder did not finish).
void Record::clear() {
  if (layout_->blank.size() == image_.size()) std::copy(layout_->blank.begin(), layout_->blank.end(), image_.begin());
  else std::ranges::copy(blankImage(*layout_), image_.begin());
}

bool Record::isTextField(int field) const {
  auto t = desc(field).type;
  return t == FieldType::CString || t == FieldType::String || t == FieldType::Reserved;
}

// Dates and times count as numeric here, and so does everything else that is not text.
bool Record::isNumericField(int field) const { return !isTextField(field); }

std::string Record::text(int field) const {
  const auto& f = desc(field);
  const char* p = reinterpret_cast<const char*>(image_.data() + f.offset);
  switch (f.type) {
    // The search for the terminator stops at the field's width, so a field filled to its last byte
    // does not read on into the next one.
    case FieldType::CString: return fromCodePage(std::string_view(p, strnlen(p, static_cast<std::size_t>(f.size))));
    case FieldType::String: return fromCodePage(std::string_view(p, static_cast<std::size_t>(f.size)));
    // Reserved bytes pass as they are, zeros included and with no code page conversion.
    case FieldType::Reserved: return std::string(p, static_cast<std::size_t>(f.size));
    case FieldType::Real: return valueToText(real(field));
    case FieldType::Decimal: return decimal(field).toString();
    default: return std::to_string(integer(field));
  }
}

void Record::setText(int field, std::string_view value) {
  const auto& f = desc(field);
  unsigned char* p = image_.data() + f.offset;
  switch (f.type) {
    case FieldType::CString: {
      // One byte is kept for the terminator: with size 5, "ABCDEFG" is stored as "ABCD" and one
      // zero. The fill also wipes what a longer earlier text left behind, so equal texts give
      // equal images.
      const auto room = static_cast<std::size_t>(std::max(f.size - 1, 0));
      std::size_t n = storeText(value, p, room);
      std::fill(p + n, p + f.size, 0);
      return;
    }
    case FieldType::String: {
      std::size_t n = storeText(value, p, static_cast<std::size_t>(f.size));
      std::fill(p + n, p + f.size, ' ');
      return;
    }
    case FieldType::Reserved: {
      std::fill_n(p, f.size, 0);
      if (!value.empty()) std::memcpy(p, value.data(), std::min(value.size(), static_cast<std::size_t>(f.size)));
      return;
    }
    // The copy into a string supplies the terminator strtod needs and a view may lack. Text that
    // does not start with a number gives 0.
    case FieldType::Real: setReal(field, std::strtod(std::string(value).c_str(), nullptr)); return;
    // Text that cannot be parsed is stored as zero at the field's scale.
    case FieldType::Decimal: setDecimal(field, Decimal::parse(trim(value), f.scale).value_or(Decimal(0, f.scale))); return;
    // Base 10 is fixed, so "010" is ten and not octal; "12.7" stops at the point and gives 12.
    default: setInteger(field, std::strtol(std::string(value).c_str(), nullptr, 10)); return;
  }
}

long Record::integer(int field) const {
  const auto& f = desc(field);
  const unsigned char* p = image_.data() + f.offset;
  switch (f.type) {
    case FieldType::Byte: return *p;
    case FieldType::Short: return fromBytes<std::int16_t>(p);
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time: return fromBytes<std::int32_t>(p);
    // The fraction is dropped towards zero: 12.9 gives 12 and -12.9 gives -12.
    case FieldType::Real: return static_cast<long>(fromBytes<double>(p));
    case FieldType::Decimal: return static_cast<long>(decimal(field).toDouble());
    default: return std::strtol(text(field).c_str(), nullptr, 10);
  }
}

void Record::setInteger(int field, long value) {
  const auto& f = desc(field);
  unsigned char* p = image_.data() + f.offset;
  switch (f.type) {
    // Only the low bits that fit are kept: 300 in a Byte becomes 44, and 40000 in a Short becomes
    // -25536.
    case FieldType::Byte: *p = static_cast<unsigned char>(value); return;
    case FieldType::Short: store(p, static_cast<std::int16_t>(value)); return;
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time: store(p, static_cast<std::int32_t>(value)); return;
    case FieldType::Real: store(p, static_cast<double>(value)); return;
    case FieldType::Decimal: setDecimal(field, Decimal::fromLong(value, f.scale)); return;
    default: setText(field, std::to_string(value)); return;
  }
}

double Record::real(int field) const {
  const auto& f = desc(field);
  if (f.type == FieldType::Real) return fromBytes<double>(image_.data() + f.offset);
  if (f.type == FieldType::Decimal) return decimal(field).toDouble();
  if (isIntegerType(f.type)) return static_cast<double>(integer(field));
  // Only text types get here; a text with no leading number reads as 0.
  return std::strtod(text(field).c_str(), nullptr);
}

void Record::setReal(int field, double value) {
  const auto& f = desc(field);
  if (f.type == FieldType::Real) return store(image_.data() + f.offset, value);
  if (f.type == FieldType::Decimal) return setDecimal(field, Decimal::fromDouble(value, f.scale));
  // The cast drops the fraction and does not round, so 2.9 is stored as 2.
  if (isIntegerType(f.type)) return setInteger(field, static_cast<long>(value));
  setText(field, valueToText(value));
}

Decimal Record::decimal(int field) const {
  const auto& f = desc(field);
  if (f.type == FieldType::Decimal) return Decimal::fromPacked(image_.data() + f.offset, f.precision, f.scale);
  // Any other type goes through a double and comes out with two decimals, whatever a Real holds
  // beyond them.
  return Decimal::fromDouble(real(field), 2);
}

void Record::setDecimal(int field, const Decimal& value) {
  const auto& f = desc(field);
  // decimal() reads the packed digits back with the field's scale, so the value must have that
  // scale before it is packed. Otherwise the digits 15 of 1.5 would read as 0.15 in a field of
  // scale 2.
  if (f.type == FieldType::Decimal) return value.rescaled(f.scale).toPacked(image_.data() + f.offset, f.precision);
  setReal(field, value.toDouble());
}

// A text field filled with 0xFF bytes is the highest value of its type (a key read backwards
// from the end starts there): the database gets a text above every stored one.
bool Record::holdsHighest(int field) const {
  const auto& f = desc(field);
  const unsigned char* p = image_.data() + f.offset;
  // The last byte of a CString is its terminator and is not tested. A length of 0 must be ruled
  // out below, since all_of is true for an empty range.
  const int n = f.type == FieldType::CString ? f.size - 1 : f.size;
  return n > 0 && std::all_of(p, p + n, [](unsigned char b) { return b == 0xFF; });
}

Value Record::value(int field) const {
  const auto& f = desc(field);
  switch (f.type) {
    case FieldType::CString:
    case FieldType::String: {
      if (!holdsHighest(field)) return clip(text(field));
      std::string top;
      // One character for each the field can hold: a CString of size 5 gives four of them, 16
      // bytes in UTF-8.
      for (int i = f.type == FieldType::CString ? 1 : 0; i < f.size; ++i) top += "\xF4\x8F\xBF\xBF";  // U+10FFFF
      return top;
    }
    case FieldType::Reserved: {
      const unsigned char* p = image_.data() + f.offset;
      return Blob{std::vector<unsigned char>(p, p + f.size)};
    }
    case FieldType::Real: return real(field);
    // Given as text so that its digits do not pass through a double.
    case FieldType::Decimal: return decimal(field).toString();
    default: return static_cast<std::int64_t>(integer(field));
  }
}

void Record::setValue(int field, const Value& v) { load(field, viewOf(v)); }

void Record::load(int field, const ValueView& v) {
  const auto& f = desc(field);
  const bool textual = v.kind == ValueView::Kind::Text || v.kind == ValueView::Kind::Bytes;
  switch (f.type) {
    case FieldType::CString:
    case FieldType::String:
    case FieldType::Reserved:
      // Text, bytes and nulls hand on their bytes directly; a number is written out as text first.
      if (textual || v.kind == ValueView::Kind::Null) setText(field, v.bytes);
      else setText(field, valueToText(valueOf(v)));
      return;
    case FieldType::Real: setReal(field, viewToReal(v)); return;
    case FieldType::Decimal:
      // Text is parsed straight to a decimal and keeps its digits; other kinds go through a
      // double. Text that does not parse becomes zero.
      if (v.kind == ValueView::Kind::Text) {
        setDecimal(field, Decimal::parse(v.bytes, f.scale).value_or(Decimal(0, f.scale)));
      } else {
        setDecimal(field, Decimal::fromDouble(viewToReal(v), f.scale));
      }
      return;
    default: setInteger(field, static_cast<long>(viewToInt(v))); return;
  }
}

namespace {

// The value of a field as it lies in `image`, as Record::view gives it, with no call per field:
// a file manager writes every field of every row through here. Texts that need converting, and
// the highest text (`highest`, computed only then), go to `scratch`.
template <typename Highest>
ValueView fieldView(const FieldDesc& f, const unsigned char* image, std::string& scratch, const Highest& highest) {
  const unsigned char* bytes = image + f.offset;
  const char* p = reinterpret_cast<const char*>(bytes);
  switch (f.type) {
    case FieldType::CString:
    case FieldType::String: {
      const auto size = static_cast<std::size_t>(f.size);
      const int room = f.type == FieldType::CString ? f.size - 1 : f.size;
      // Testing the first byte spares nearly every text the full scan; this must agree with
      // holdsHighest, on which the highest text from value() depends.
      if (room > 0 && *bytes == 0xFF && std::all_of(bytes, bytes + room, [](unsigned char b) { return b == 0xFF; })) {
        scratch = highest();
        return ValueView::text(scratch);
      }
      // Trailing blanks are cut by shortening the length alone: "AB" padded to 5 bytes goes from 5
      // to 2, and an all-blank field gives an empty text.
      std::size_t n = f.type == FieldType::CString ? strnlen(p, size) : size;
      while (n > 0 && p[n - 1] == ' ') --n;
      std::string_view text(p, n);
      // Plain ASCII reads the same in the image and in UTF-8.
      if (asciiPrefix(text) == n) return ValueView::text(text);
      // The conversion appends, so what an earlier field or row left in scratch has to go first.
      scratch.clear();
      appendFromCodePage(scratch, text);
      return ValueView::text(scratch);
    }
    case FieldType::Reserved: return ValueView::bytesOf(p, static_cast<std::size_t>(f.size));
    case FieldType::Real: return ValueView::of(fromBytes<double>(bytes));
    case FieldType::Decimal:
      // Packed digits have no text form in the image, so a decimal is written into scratch on
      // every call.
      scratch = Decimal::fromPacked(bytes, f.precision, f.scale).toString();
      return ValueView::text(scratch);
    case FieldType::Byte: return ValueView::of(std::int64_t{*bytes});
    case FieldType::Short: return ValueView::of(std::int64_t{fromBytes<std::int16_t>(bytes)});
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time: return ValueView::of(std::int64_t{fromBytes<std::int32_t>(bytes)});
  }
  return {};
}

}  // namespace

ValueView Record::view(int field, std::string& scratch) const {
  // The callback runs only for a text field holding the highest value, where value() returns a
  // string, so the get cannot meet another type.
  return fieldView(desc(field), image_.data(), scratch, [&] { return std::get<std::string>(value(field)); });
}

void Record::views(ValueView* out, std::string* scratch) const {
  // Each field needs a scratch string of its own: out[i] may point into scratch[i], and a shared
  // string would be overwritten by the next field while the earlier view is still in use.
  const auto& fields = layout_->fields;
  for (std::size_t i = 0; i < fields.size(); ++i)
    out[i] = fieldView(fields[i], image_.data(), scratch[i],
                       [&] { return std::get<std::string>(value(static_cast<int>(i))); });
}

Field::Field(Record& record, std::string_view name) : record_(&record), index_(record.layout().fieldIndex(name)) {
  // A negative index means the layout has no such name; failing here keeps it from being used as a
  // subscript later.
  if (index_ < 0) throw std::logic_error(record.layout().prefix + ": no field " + std::string(name));
}

Field& Field::assign(const Field& other) {
  if (this == &other) return *this;
  // The type of the receiving field decides how the other is read: a Real of 2.9 assigned to a
  // Long is read with lng() and stored as 2. Decimals pass through a double.
  if (record_->isTextField(index_)) {
    record_->setText(index_, other.str());
  } else if (desc().type == FieldType::Real || desc().type == FieldType::Decimal) {
    record_->setReal(index_, other.num());
  } else {
    record_->setInteger(index_, other.lng());
  }
  return *this;
}

std::string Field::str() const { return record_->text(index_); }
// The namespace is spelled out because this member hides the free function of the same name.
std::string Field::clip() const { return qt1cv::clip(str()); }
bool Field::operator==(std::string_view v) const { return sameText(str(), v); }

Key::Key(Record& record, std::string_view name) : record_(&record), index_(record.layout().keyIndex(name)) {
  // As for a Field, an unknown name is refused before its index can reach desc().
  if (index_ < 0) throw std::logic_error(record.layout().prefix + ": no key " + std::string(name));
}

}  // namespace qt1cv
