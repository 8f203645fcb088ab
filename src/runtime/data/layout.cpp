/*
 * Collects field and key descriptions into a FileLayout and makes the image of a cleared record.
 * Each added field starts where the record ends so far, so the order of calls fixes offsets and
 * ordinals. autoNumber and noCase change the field added last, and a key can name only fields
 * already added. build compares the total size with the expected one, then stores the blank image
 * in the layout it returns.
 */
#include "runtime/data/layout.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/core/decimal.h"

namespace qt1cv {

// The match is exact, case included; add accepts a repeated name, and then the first field with it
// is found.
int FileLayout::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name) return static_cast<int>(i);
  return -1;
}

int FileLayout::keyIndex(std::string_view name) const {
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i].name == name) return static_cast<int>(i);
  return -1;
}

// The reference points into fields, so it is good only while that vector is neither changed nor
// destroyed.
const FieldDesc& FileLayout::field(std::string_view name) const {
  int i = fieldIndex(name);
  if (i < 0) throw std::out_of_range(prefix + ": no field " + std::string(name));
  return fields[static_cast<std::size_t>(i)];
}

std::vector<unsigned char> blankImage(const FileLayout& layout) {
  std::vector<unsigned char> image(static_cast<std::size_t>(layout.size), 0);
  for (const auto& f : layout.fields) {
    // The other types keep the zero bytes; padded text needs blanks, and a decimal has its zero
    // written by toPacked in its own precision and scale.
    if (f.type == FieldType::String) std::fill_n(image.begin() + f.offset, f.size, ' ');
    if (f.type == FieldType::Decimal) Decimal(0, f.scale).toPacked(image.data() + f.offset, f.precision);
  }
  return image;
}

LayoutBuilder::LayoutBuilder(std::string prefix) { layout_.prefix = std::move(prefix); }

LayoutBuilder& LayoutBuilder::add(std::string name, FieldType type, int size, int precision, int scale) {
  FieldDesc f;
  f.name = std::move(name);
  f.ordinal = static_cast<int>(layout_.fields.size()) + 1;
  // No alignment padding is added: a byte and then a longInt in an empty layout lie at offsets 0
  // and 1, and the size becomes 5.
  f.offset = layout_.size;
  f.type = type;
  f.size = size;
  f.precision = precision;
  f.scale = scale;
  layout_.size += size;
  layout_.fields.push_back(std::move(f));
  return *this;
}

LayoutBuilder& LayoutBuilder::cstring(std::string name, int size) { return add(std::move(name), FieldType::CString, size); }
LayoutBuilder& LayoutBuilder::string(std::string name, int size) { return add(std::move(name), FieldType::String, size); }
LayoutBuilder& LayoutBuilder::byte(std::string name) { return add(std::move(name), FieldType::Byte, 1); }
LayoutBuilder& LayoutBuilder::shortInt(std::string name) { return add(std::move(name), FieldType::Short, 2); }
LayoutBuilder& LayoutBuilder::longInt(std::string name) { return add(std::move(name), FieldType::Long, 4); }
LayoutBuilder& LayoutBuilder::real(std::string name) { return add(std::move(name), FieldType::Real, 8); }
LayoutBuilder& LayoutBuilder::date(std::string name) { return add(std::move(name), FieldType::Date, 4); }
LayoutBuilder& LayoutBuilder::time(std::string name) { return add(std::move(name), FieldType::Time, 4); }
LayoutBuilder& LayoutBuilder::reserved(std::string name, int size) { return add(std::move(name), FieldType::Reserved, size); }
LayoutBuilder& LayoutBuilder::decimal(std::string name, int precision, int scale) {
  return add(std::move(name), FieldType::Decimal, Decimal::packedSize(precision), precision, scale);
}

LayoutBuilder& LayoutBuilder::autoNumber() {
  if (layout_.fields.empty()) throw std::logic_error(layout_.prefix + ": autoNumber before any field");
  layout_.fields.back().autoNumber = true;
  return *this;
}

LayoutBuilder& LayoutBuilder::noCase() {
  if (layout_.fields.empty()) throw std::logic_error(layout_.prefix + ": noCase before any field");
  FieldDesc& f = layout_.fields.back();
  if (f.type != FieldType::CString && f.type != FieldType::String)
    throw std::logic_error(layout_.prefix + "." + f.name + ": noCase on a field that is not text");
  f.noCase = true;
  return *this;
}

LayoutBuilder& LayoutBuilder::at(int offset) {
  // Nothing is moved or padded here, so a gap has to be declared with reserved. After a byte and a
  // shortInt the size is 3: at(3) passes and at(4) throws.
  if (layout_.size != offset)
    throw std::logic_error(layout_.prefix + ": next field at " + std::to_string(layout_.size) + ", expected " +
                           std::to_string(offset));
  return *this;
}

LayoutBuilder& LayoutBuilder::key(std::string name, std::vector<std::string> fields, bool unique, bool noCase) {
  KeyDesc k;
  k.name = std::move(name);
  k.unique = unique;
  k.noCase = noCase;
  for (const auto& f : fields) {
    int i = layout_.fieldIndex(f);
    if (i < 0) throw std::logic_error(layout_.prefix + ": key " + k.name + " names unknown field " + f);
    k.fields.push_back(i);
  }
  // Stored only once every name has resolved, so a throw above leaves the list of keys as it was.
  layout_.keys.push_back(std::move(k));
  return *this;
}

FileLayout LayoutBuilder::build(int expectedSize) {
  if (layout_.size != expectedSize)
    throw std::logic_error(layout_.prefix + ": record of " + std::to_string(layout_.size) + " bytes, expected " +
                           std::to_string(expectedSize));
  // Made last, since blankImage needs the final size and all fields.
  layout_.blank = blankImage(layout_);
  return layout_;
}

}  // namespace qt1cv
