// Record buffers: the byte image of one row of a data file, with typed access to its fields.
#pragma once
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/data/layout.h"
#include "runtime/data/value.h"

namespace qt1cv {

class Record {
 public:
  explicit Record(const FileLayout& layout);
  Record(const Record&) = default;
  Record& operator=(const Record& other);  // copies the image; layouts must match

  const FileLayout& layout() const { return *layout_; }
  std::size_t size() const { return image_.size(); }
  const unsigned char* data() const { return image_.data(); }
  unsigned char* data() { return image_.data(); }
  const std::vector<unsigned char>& image() const { return image_; }
  void setImage(const std::vector<unsigned char>& image);
  // The same from the size() bytes at `image` (of another buffer of this layout).
  void setImage(const unsigned char* image) { std::memcpy(image_.data(), image, image_.size()); }

  // CLEAR: texts blank (CString all zero, String blank), numbers and dates zero.
  void clear();
  bool sameImage(const Record& other) const { return image_ == other.image_; }

  // Typed access by field index. Text is UTF-8 here and one byte per character in the image
  // (codepage.h), so a field of n bytes holds n characters (a CString n-1). Text of a CString
  // stops at its terminator; of a String it is the whole padded text. Setting text cuts it to
  // the field and zero-fills or pads the rest; a character the code page cannot hold is stored
  // as '?' (entries refuse such characters before they get here).
  std::string text(int field) const;
  void setText(int field, std::string_view value);
  long integer(int field) const;  // Byte, Short, Long, Date, Time
  void setInteger(int field, long value);
  double real(int field) const;  // any numeric field
  void setReal(int field, double value);
  Decimal decimal(int field) const;
  void setDecimal(int field, const Decimal& value);
  bool isTextField(int field) const;
  bool isNumericField(int field) const;

  // The field as a driver value and back (text clipped of trailing blanks).
  Value value(int field) const;
  void setValue(int field, const Value& value);
  // The same without copies: load takes a driver's value as it lies (in a statement's row);
  // view gives the value of value() as it lies in the image, or, when it must be converted, as
  // written into `scratch`. The view is good until the field or `scratch` changes.
  void load(int field, const ValueView& value);
  ValueView view(int field, std::string& scratch) const;
  // view() of every field in one call: out and scratch hold one place per field.
  void views(ValueView* out, std::string* scratch) const;

 private:
  const FieldDesc& desc(int field) const { return layout_->fields[static_cast<std::size_t>(field)]; }
  bool holdsHighest(int field) const;
  const FileLayout* layout_;
  std::vector<unsigned char> image_;
};

// A field of a record buffer: `CNV.CONVENIO` in the module's code.
class Field {
 public:
  Field(Record& record, std::string_view name);
  Field(const Field&) = delete;
  Field& operator=(const Field& other) { return assign(other); }

  Field& operator=(std::string_view v) { record_->setText(index_, v); return *this; }
  Field& operator=(const std::string& v) { record_->setText(index_, v); return *this; }
  Field& operator=(const char* v) { record_->setText(index_, v); return *this; }
  Field& operator=(int v) { return setNumber(v); }
  Field& operator=(long v) { return setNumber(v); }
  Field& operator=(double v) { record_->setReal(index_, v); return *this; }
  Field& operator=(const Decimal& v) { record_->setDecimal(index_, v); return *this; }
  Field& assign(const Field& other);  // text to text, number to number

  std::string str() const;   // texts as stored, numbers in plain form
  std::string clip() const;  // str() without trailing blanks
  long lng() const { return record_->integer(index_); }
  double num() const { return record_->real(index_); }
  operator std::string() const { return str(); }

  bool operator==(std::string_view v) const;  // trailing blanks do not count
  bool operator==(long v) const { return lng() == v; }
  bool operator==(int v) const { return lng() == v; }

  Record& record() const { return *record_; }
  int index() const { return index_; }
  const FieldDesc& desc() const { return record_->layout().fields[static_cast<std::size_t>(index_)]; }
  // The field's byte width in the record (CString: characters it can hold is width - 1).
  int width() const { return desc().size; }

 private:
  Field& setNumber(long v) { record_->setInteger(index_, v); return *this; }
  Record* record_;
  int index_;
};

// A key of a data file: `CNV.CNVLLAVE` in the module's code.
class Key {
 public:
  Key(Record& record, std::string_view name);
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  Record& record() const { return *record_; }
  int index() const { return index_; }
  const KeyDesc& desc() const { return record_->layout().keys[static_cast<std::size_t>(index_)]; }

 private:
  Record* record_;
  int index_;
};

// The values of the record's key `key` as a clerk reads them: "C001", or "C001, 2024, 01" for a
// key of several parts (parted by `separator`), dates as dd/mm/yyyy; blank when the layout has no
// such key or every part is blank.
std::string keyText(const Record& record, int key = 0, std::string_view separator = ", ");

}  // namespace qt1cv
