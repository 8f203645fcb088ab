// A field value as it travels between record buffers, drivers and statements.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace qt1cv {

struct Blob {
  std::vector<unsigned char> bytes;
  bool operator==(const Blob&) const = default;
};

// Null, integer, real, text or bytes: the column types the drivers know.
using Value = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

std::string valueToText(const Value& v);
double valueToReal(const Value& v);
std::int64_t valueToInt(const Value& v);

}  // namespace qt1cv
