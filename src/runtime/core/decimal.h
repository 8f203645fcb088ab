// Exact decimal numbers for DECIMAL(p,s) fields: an integer count of units of 10^-scale.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qt1cv {

class Decimal {
 public:
  Decimal() = default;
  Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}
  static Decimal fromLong(long v, int scale);
  // The shortest decimal that reads back as `v`, rounded half away from zero to `scale` places
  // (1500.125 -> 1500.13, 12345678901 -> 12345678901.00 exactly).
  static Decimal fromDouble(double v, int scale);
  // "123.45", "-0.5", "7"; nullopt when the text is not a number.
  static std::optional<Decimal> parse(std::string_view text, int scale);

  std::int64_t units() const { return units_; }
  int scale() const { return scale_; }
  Decimal rescaled(int scale) const;  // rounding half away from zero
  double toDouble() const;  // the double nearest the exact value
  std::string toString() const;  // plain form: "-1234.50" for scale 2

  Decimal operator+(const Decimal& o) const;
  Decimal operator-(const Decimal& o) const;
  Decimal operator*(const Decimal& o) const;  // scale of the result: the larger of the two
  bool operator==(const Decimal& o) const;
  bool operator<(const Decimal& o) const;

  // Packed BCD image of DECIMAL(precision, scale): (precision + 2) / 2 bytes, sign in the last nibble.
  static int packedSize(int precision);
  void toPacked(unsigned char* out, int precision) const;
  static Decimal fromPacked(const unsigned char* in, int precision, int scale);

 private:
  std::int64_t units_ = 0;
  int scale_ = 0;
};

// ROUND(value, step) half away from zero, as a double (step 0.01 rounds to cents). Steps of a
// power of ten below 1 round the shortest decimal form of the value exactly.
double roundHalfAway(double value, double step);
// INT(value): the integer part, toward zero.
double intPart(double value);

}  // namespace qt1cv
