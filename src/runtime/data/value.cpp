/*
 * Converts field values between the owning variant and the borrowed view, and from either to plain
 * C++ types. The numeric rules stand once, in the view functions; the variant versions first take
 * a view and pass it on. No conversion here reports failure: what cannot be read as a number
 * becomes 0.
 */
#include "runtime/data/value.h"

#include <charconv>
#include <cstdlib>

namespace qt1cv {

// Text and bytes are not copied: the view points into `v`, so `v` must outlive it unchanged.
ValueView viewOf(const Value& v) {
  if (auto i = std::get_if<std::int64_t>(&v)) return ValueView::of(*i);
  if (auto d = std::get_if<double>(&v)) return ValueView::of(*d);
  if (auto s = std::get_if<std::string>(&v)) return ValueView::text(*s);
  if (auto b = std::get_if<Blob>(&v)) return ValueView::bytesOf(b->bytes.data(), b->bytes.size());
  return {};
}

Value valueOf(const ValueView& v) {
  switch (v.kind) {
    case ValueView::Kind::Integer: return v.integer;
    case ValueView::Kind::Real: return v.real;
    case ValueView::Kind::Text: return std::string(v.bytes);
    case ValueView::Kind::Bytes: return Blob{std::vector<unsigned char>(v.bytes.begin(), v.bytes.end())};
    case ValueView::Kind::Null: break;
  }
  return std::monostate{};
}

std::string valueToText(const Value& v) {
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&v)) {
    // The shortest form that reads back to the same double has at most 24 characters, so the
    // buffer suffices.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, r.ptr);
  }
  if (auto b = std::get_if<Blob>(&v)) return std::string(b->bytes.begin(), b->bytes.end());
  return {};
}

double viewToReal(const ValueView& v) {
  switch (v.kind) {
    case ValueView::Kind::Real: return v.real;
    case ValueView::Kind::Integer: return static_cast<double>(v.integer);
    // The temporary string supplies the ending zero byte a view lacks. Parsing stops at the first
    // unusable character: "12abc" gives 12.
    case ValueView::Kind::Text: return std::strtod(std::string(v.bytes).c_str(), nullptr);
    default: return 0.0;
  }
}

std::int64_t viewToInt(const ValueView& v) {
  switch (v.kind) {
    case ValueView::Kind::Integer: return v.integer;
    // Drops the fraction toward zero: 2.9 gives 2, -2.9 gives -2.
    case ValueView::Kind::Real: return static_cast<std::int64_t>(v.real);
    case ValueView::Kind::Text: return std::strtoll(std::string(v.bytes).c_str(), nullptr, 10);
    default: return 0;
  }
}

double valueToReal(const Value& v) { return viewToReal(viewOf(v)); }
std::int64_t valueToInt(const Value& v) { return viewToInt(viewOf(v)); }

}  // namespace qt1cv
