// A field value as it travels between record buffers, drivers and statements.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qt1cv {

struct Blob {
  std::vector<unsigned char> bytes;
  bool operator==(const Blob&) const = default;
};

// Null, integer, real, text or bytes: the column types the drivers know.
using Value = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

// The same without a copy: text and bytes stay where their holder keeps them (a statement's
// current row, a record image) and are valid only until the holder changes them.
struct ValueView {
  enum class Kind { Null, Integer, Real, Text, Bytes };
  Kind kind = Kind::Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view bytes;  // Text (UTF-8) and Bytes

  static ValueView text(std::string_view t) { return {Kind::Text, 0, 0, t}; }
  static ValueView of(std::int64_t i) { return {Kind::Integer, i, 0, {}}; }
  static ValueView of(double d) { return {Kind::Real, 0, d, {}}; }
  static ValueView bytesOf(const void* data, std::size_t size) {
    return {Kind::Bytes, 0, 0, std::string_view(static_cast<const char*>(data), size)};
  }
};

ValueView viewOf(const Value& v);
Value valueOf(const ValueView& v);

std::string valueToText(const Value& v);
double valueToReal(const Value& v);
std::int64_t valueToInt(const Value& v);
double viewToReal(const ValueView& v);
std::int64_t viewToInt(const ValueView& v);

}  // namespace qt1cv
