#include "runtime/core/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "runtime/core/text.h"

namespace qt1cv {

namespace {

using Wide = __int128;

constexpr int kMaxScale = 18;
constexpr int kMaxPrecision = 31;
// Sign nibbles of the packed image: 0x0 positive (so that an all-zero image reads as 0), 0xD negative.
// On reading, 0xB and 0xD are negative and every other sign nibble positive.
constexpr unsigned char kPositiveNibble = 0x0;
constexpr unsigned char kNegativeNibble = 0xD;

std::int64_t powerOfTen(int exponent) {
  if (exponent < 0 || exponent > kMaxScale) throw std::invalid_argument("decimal scale out of range: " + std::to_string(exponent));
  std::int64_t p = 1;
  for (int i = 0; i < exponent; ++i) p *= 10;
  return p;
}

void checkScale(int scale) { powerOfTen(scale); }

std::int64_t narrowed(Wide v) {
  if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
    throw std::overflow_error("decimal value out of range");
  return static_cast<std::int64_t>(v);
}

// v / divisor, the quotient rounded half away from zero.
Wide dividedRounded(Wide v, Wide divisor) {
  Wide q = v / divisor;
  const Wide r = v % divisor;
  const Wide twice = (r < 0 ? -r : r) * 2;
  if (twice >= divisor) q += v < 0 ? -1 : 1;
  return q;
}

// Units of `d` expressed at `scale` >= d.scale(), exactly.
Wide unitsAt(const Decimal& d, int scale) { return static_cast<Wide>(d.units()) * powerOfTen(scale - d.scale()); }

// Half away from zero of a value already divided by its step; the small relative allowance takes in
// the binary error of values such as 1.005 / 0.01 = 100.49999999999999.
double roundScaledHalfAway(double scaled) {
  const double magnitude = std::fabs(scaled);
  const double rounded = std::floor(magnitude * (1.0 + 1e-12) + 0.5);
  return scaled < 0 ? -rounded : rounded;
}

}  // namespace

Decimal Decimal::fromLong(long v, int scale) { return Decimal(narrowed(static_cast<Wide>(v) * powerOfTen(scale)), scale); }

Decimal Decimal::fromDouble(double v, int scale) {
  checkScale(scale);
  if (!std::isfinite(v)) throw std::invalid_argument("decimal value is not a number");
  char buffer[400];  // the longest fixed form of a double is under 330 characters
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  if (error != std::errc()) throw std::overflow_error("decimal value out of range");
  auto exact = parse(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), scale);
  if (!exact) throw std::overflow_error("decimal value out of range");
  return *exact;
}

std::optional<Decimal> Decimal::parse(std::string_view text, int scale) {
  checkScale(scale);
  const std::string s = trim(text);
  std::size_t i = 0;
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  Wide units = 0;
  int fractionDigits = 0;
  bool seenPoint = false, seenDigit = false, roundingDecided = false, roundUp = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.' && !seenPoint) {
      seenPoint = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    seenDigit = true;
    if (seenPoint && fractionDigits == scale) {
      // Past the scale only the first digit counts: it decides the rounding.
      if (!roundingDecided) roundUp = c >= '5';
      roundingDecided = true;
      continue;
    }
    if (seenPoint) ++fractionDigits;
    units = units * 10 + (c - '0');
    if (units > std::numeric_limits<std::int64_t>::max()) return std::nullopt;
  }
  if (!seenDigit) return std::nullopt;
  units = units * powerOfTen(scale - fractionDigits) + (roundUp ? 1 : 0);
  if (units > std::numeric_limits<std::int64_t>::max()) return std::nullopt;
  return Decimal(static_cast<std::int64_t>(negative ? -units : units), scale);
}

Decimal Decimal::rescaled(int scale) const {
  checkScale(scale);
  if (scale >= scale_) return Decimal(narrowed(unitsAt(*this, scale)), scale);
  return Decimal(narrowed(dividedRounded(units_, powerOfTen(scale_ - scale))), scale);
}

double Decimal::toDouble() const {
  const std::string text = toString();
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

std::string Decimal::toString() const {
  const bool negative = units_ < 0;
  Wide magnitude = units_;
  if (negative) magnitude = -magnitude;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude > 0);
  if (scale_ > 0) {
    if (static_cast<int>(digits.size()) <= scale_) digits.insert(0, static_cast<std::size_t>(scale_) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(scale_), 1, '.');
  }
  return negative ? "-" + digits : digits;
}

Decimal Decimal::operator+(const Decimal& o) const {
  const int scale = std::max(scale_, o.scale_);
  return Decimal(narrowed(unitsAt(*this, scale) + unitsAt(o, scale)), scale);
}

Decimal Decimal::operator-(const Decimal& o) const {
  const int scale = std::max(scale_, o.scale_);
  return Decimal(narrowed(unitsAt(*this, scale) - unitsAt(o, scale)), scale);
}

Decimal Decimal::operator*(const Decimal& o) const {
  const Wide product = static_cast<Wide>(units_) * o.units_;  // at scale_ + o.scale_
  return Decimal(narrowed(dividedRounded(product, powerOfTen(std::min(scale_, o.scale_)))), std::max(scale_, o.scale_));
}

bool Decimal::operator==(const Decimal& o) const {
  const int scale = std::max(scale_, o.scale_);
  return unitsAt(*this, scale) == unitsAt(o, scale);
}

bool Decimal::operator<(const Decimal& o) const {
  const int scale = std::max(scale_, o.scale_);
  return unitsAt(*this, scale) < unitsAt(o, scale);
}

int Decimal::packedSize(int precision) { return (precision + 2) / 2; }

// Digits high nibble first, right-aligned in front of the sign nibble (the low nibble of the last byte);
// an even precision leaves the first nibble zero. The units are written as they are: rescale first.
void Decimal::toPacked(unsigned char* out, int precision) const {
  if (precision < 1 || precision > kMaxPrecision) throw std::invalid_argument("decimal precision out of range");
  const int size = packedSize(precision);
  Wide magnitude = units_ < 0 ? -static_cast<Wide>(units_) : static_cast<Wide>(units_);
  std::fill_n(out, size, 0);
  out[size - 1] = units_ < 0 ? kNegativeNibble : kPositiveNibble;
  for (int nibble = 2 * size - 2; nibble >= 0 && magnitude > 0; --nibble) {
    const auto digit = static_cast<unsigned char>(magnitude % 10);
    magnitude /= 10;
    out[nibble / 2] |= nibble % 2 == 0 ? static_cast<unsigned char>(digit << 4) : digit;
  }
  if (magnitude > 0) throw std::overflow_error("decimal value " + toString() + " does not fit DECIMAL(" + std::to_string(precision) + ")");
}

Decimal Decimal::fromPacked(const unsigned char* in, int precision, int scale) {
  if (precision < 1 || precision > kMaxPrecision) throw std::invalid_argument("decimal precision out of range");
  checkScale(scale);
  const int size = packedSize(precision);
  Wide magnitude = 0;
  for (int nibble = 0; nibble < 2 * size - 1; ++nibble) {
    const int digit = nibble % 2 == 0 ? in[nibble / 2] >> 4 : in[nibble / 2] & 0x0F;
    if (digit > 9) throw std::invalid_argument("packed decimal holds a nibble that is not a digit");
    magnitude = magnitude * 10 + digit;
    if (magnitude > std::numeric_limits<std::int64_t>::max()) throw std::overflow_error("packed decimal out of range");
  }
  const int sign = in[size - 1] & 0x0F;
  const bool negative = sign == kNegativeNibble || sign == 0xB;
  return Decimal(static_cast<std::int64_t>(negative ? -magnitude : magnitude), scale);
}

namespace {

// k when `step` is 10^-k (k from 0 to 18).
std::optional<int> decimalPlacesOf(double step) {
  for (int k = 0; k <= kMaxScale; ++k)
    if (step == std::pow(10.0, -k)) return k;
  return std::nullopt;
}

}  // namespace

double roundHalfAway(double value, double step) {
  step = std::fabs(step);
  if (step == 0 || !std::isfinite(value)) return value;
  if (auto places = decimalPlacesOf(step)) {
    try {
      return Decimal::fromDouble(value, *places).toDouble();
    } catch (const std::overflow_error&) {
      return value;  // too large to have places
    }
  }
  const double steps = roundScaledHalfAway(value / step);
  // For steps of 1/n (0.01, 0.5, ...) dividing by n gives the nearest double of the result (1.01, not 1.0100000000000002).
  const double inverse = std::round(1.0 / step);
  if (inverse >= 1 && std::fabs(1.0 / step - inverse) < 1e-9 * inverse) return steps / inverse;
  return steps * step;
}

double intPart(double value) { return std::trunc(value); }

}  // namespace qt1cv
