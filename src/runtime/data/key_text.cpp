/*
 * Builds the text of one key of a record by joining its fields' texts in key order, with dates as
 * dd/mm/yyyy and a zero date as nothing.
 */
#include <cstdio>

#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/data/record.h"

namespace qt1cv {

namespace {

std::string dateText(long day) {
  if (day == 0) return {};
  char out[16];
  std::snprintf(out, sizeof out, "%02d/%02d/%04d", dayOf(day), monthOf(day), yearOf(day));
  return out;
}

std::string partText(const Record& record, int field) {
  const FieldDesc& f = record.layout().fields[static_cast<std::size_t>(field)];
  if (f.type == FieldType::Date) return dateText(record.integer(field));
  return clip(valueToText(record.value(field)));
}

}  // namespace

std::string keyText(const Record& record, int key, std::string_view separator) {
  const auto& keys = record.layout().keys;
  if (key < 0 || static_cast<std::size_t>(key) >= keys.size()) return {};
  std::string text;
  bool blank = true;
  std::string_view between;
  for (int field : keys[static_cast<std::size_t>(key)].fields) {
    std::string part = partText(record, field);
    blank = blank && part.empty();
    text.append(between).append(part);
    between = separator;
  }
  // Parts "A" and "" with separator "/" give "A/"; only when every part is empty are the
  // separators dropped as well.
  return blank ? std::string() : text;
}

}  // namespace qt1cv
