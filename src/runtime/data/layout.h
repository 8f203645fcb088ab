// Record layouts: each data file is a fixed byte image whose fields are described once, as data
// (name, ordinal, offset, type, size). Keys list their fields. Layouts are built once per process.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qt1cv {

enum class FieldType {
  CString,  // n bytes, up to n-1 characters, zero-filled after the terminator
  String,   // n bytes, blank-padded
  Byte,     // unsigned 8-bit
  Short,    // signed 16-bit
  Long,     // signed 32-bit
  Real,     // 8-byte floating point
  Decimal,  // packed exact decimal, DECIMAL(precision, scale)
  Date,     // 4-byte day number
  Time,     // 4-byte hundredths since midnight plus one
  Reserved  // bytes the module neither reads nor writes (kept as they are)
};

struct FieldDesc {
  std::string name;  // without the file prefix: "CONVENIO"
  int ordinal = 0;   // 1-based position in the record
  int offset = 0;    // byte offset in the record image
  FieldType type = FieldType::CString;
  int size = 0;       // bytes in the record image
  int precision = 0;  // Decimal only
  int scale = 0;      // Decimal only
  bool autoNumber = false;  // numbered by the file manager when a record is added with it 0
  bool noCase = false;      // text compared without regard to case, in SQL statements too
};

struct KeyDesc {
  std::string name;         // without the prefix: "CNVLLAVE"
  std::vector<int> fields;  // field indexes, in key order
  bool unique = true;
  bool noCase = false;  // text components compare without regard to case
};

struct FileLayout {
  std::string prefix;  // "CNV"; also the table name
  int size = 0;        // bytes of the record image
  std::vector<FieldDesc> fields;
  std::vector<KeyDesc> keys;
  // The image of a cleared record (blankImage), made once by the builder.
  std::vector<unsigned char> blank;

  int fieldIndex(std::string_view name) const;  // -1 when absent
  int keyIndex(std::string_view name) const;    // -1 when absent
  const FieldDesc& field(std::string_view name) const;  // throws std::out_of_range
};

// A cleared record's image: texts blank (CString all zero, String blank), numbers and dates zero.
std::vector<unsigned char> blankImage(const FileLayout& layout);

// Builds a layout field by field, computing offsets as it goes.
class LayoutBuilder {
 public:
  explicit LayoutBuilder(std::string prefix);
  LayoutBuilder& cstring(std::string name, int size);
  LayoutBuilder& string(std::string name, int size);
  LayoutBuilder& byte(std::string name);
  LayoutBuilder& shortInt(std::string name);
  LayoutBuilder& longInt(std::string name);
  LayoutBuilder& real(std::string name);
  LayoutBuilder& decimal(std::string name, int precision, int scale);
  LayoutBuilder& date(std::string name);
  LayoutBuilder& time(std::string name);
  // Space of fields the module does not use; named so that its column exists in the table.
  LayoutBuilder& reserved(std::string name, int size);
  // Marks the field added last as numbered on add (the highest number in the file plus one).
  LayoutBuilder& autoNumber();
  // Marks the text field added last as compared without regard to case by the database itself
  // (its column's collation), so that statements passed through compare it so as well.
  LayoutBuilder& noCase();
  // Checks that the next field starts at `offset` (throws std::logic_error otherwise).
  LayoutBuilder& at(int offset);
  LayoutBuilder& key(std::string name, std::vector<std::string> fields, bool unique = true, bool noCase = false);
  // Checks the total size (throws std::logic_error otherwise).
  FileLayout build(int expectedSize);

 private:
  LayoutBuilder& add(std::string name, FieldType type, int size, int precision = 0, int scale = 0);
  FileLayout layout_;
};

}  // namespace qt1cv
