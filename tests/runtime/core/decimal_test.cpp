/*
 * Exercises fixed-point decimals held as whole units and a scale, so 1.10 is 110 units at scale 2.
 * Values come in from text, doubles, longs and packed images, and wherever places are dropped the
 * rounding goes half away from zero. Unreadable text gives an empty optional, a number that does
 * not fit throws std::overflow_error, and packed bytes that are not digits throw
 * std::invalid_argument. The last two tests cover rounding helpers that work on plain doubles.
 */
#include "runtime/core/decimal.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <stdexcept>
#include <vector>

namespace qt1cv {
namespace {

TEST(DecimalTest, ParsesTextRoundingExtraPlacesHalfAway) {
  struct Case {
    const char* text;
    int scale;
    std::optional<std::string> shown;
  };
  // Blanks are accepted around the number but not inside it. The twenty nines exceed 64 bits, and
  // parsing answers that with an empty optional, not an exception.
  const Case cases[] = {
      {"123.45", 2, "123.45"}, {"-0.5", 2, "-0.50"},    {"7", 0, "7"},         {" 12 ", 1, "12.0"},
      {".5", 1, "0.5"},        {"+3.", 0, "3"},         {"1.005", 2, "1.01"},  {"-1.005", 2, "-1.01"},
      {"1.0049", 2, "1.00"},   {"0.0951", 1, "0.1"},    {"12a", 2, std::nullopt}, {"", 2, std::nullopt},
      {"-", 0, std::nullopt},  {"1.2.3", 2, std::nullopt}, {"1 2", 0, std::nullopt},
      {"99999999999999999999", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto d = Decimal::parse(c.text, c.scale);
    // This must be an ASSERT: after a mismatch, the comparison below could read an empty expected
    // text.
    ASSERT_EQ(d.has_value(), c.shown.has_value());
    if (d) {
      EXPECT_EQ(d->toString(), *c.shown);
    }
  }
}

TEST(DecimalTest, FromDoubleRoundsHalfAwayDespiteBinaryError) {
  struct Case {
    double value;
    int scale;
    std::int64_t units;
  };
  // The double nearest 1.005 lies slightly below it, so scaling by 100 and rounding plainly could
  // give 100 units where 101 are wanted. The allowance for this must stay small, as 2.4999 still
  // has to round to 2.
  const Case cases[] = {{1.005, 2, 101}, {-1.005, 2, -101}, {0.285, 2, 29}, {2.5, 0, 3},
                        {-2.5, 0, -3},   {1234.5, 2, 123450}, {-0.004, 2, 0}, {2.4999, 0, 2}};
  for (const auto& c : cases) {
    const Decimal d = Decimal::fromDouble(c.value, c.scale);
    EXPECT_EQ(d.units(), c.units) << c.value;
    EXPECT_EQ(d.scale(), c.scale);
  }
  EXPECT_THROW(Decimal::fromDouble(1e30, 2), std::overflow_error);
}

TEST(DecimalTest, ArithmeticIsExactAcrossScales) {
  const Decimal a(110, 2);    // 1.10
  const Decimal b(2205, 3);   // 2.205
  // The sum takes the larger scale: 1.10 becomes 1100 thousandths, and 1100 + 2205 = 3305.
  EXPECT_EQ((a + b).toString(), "3.305");
  EXPECT_EQ((a - b).toString(), "-1.105");
  // A product also keeps the larger scale of its factors: 125 * 15 = 1875 at scale 3 is brought
  // back to scale 2.
  EXPECT_EQ((Decimal(125, 2) * Decimal(15, 1)).toString(), "1.88");  // 1.875 rounded away
  EXPECT_EQ((Decimal(-125, 2) * Decimal(15, 1)).toString(), "-1.88");
  // Comparison goes by value, not by units: 150 at scale 2 and 15 at scale 1 are both 1.5.
  EXPECT_TRUE(Decimal(150, 2) == Decimal(15, 1));
  EXPECT_TRUE(Decimal(-1, 0) < Decimal(5, 1));
  EXPECT_FALSE(Decimal(15, 1) < Decimal(150, 2));
  EXPECT_DOUBLE_EQ(Decimal(-123450, 2).toDouble(), -1234.5);
}

TEST(DecimalTest, RescalingRoundsHalfAwayAndOverflowIsReported) {
  EXPECT_EQ(Decimal(1235, 3).rescaled(2).toString(), "1.24");
  EXPECT_EQ(Decimal(-1235, 3).rescaled(2).toString(), "-1.24");
  EXPECT_EQ(Decimal(1234, 3).rescaled(2).toString(), "1.23");
  EXPECT_EQ(Decimal(15, 1).rescaled(3).toString(), "1.500");
  EXPECT_EQ(Decimal::fromLong(-42, 2).toString(), "-42.00");
  const Decimal largest(std::numeric_limits<std::int64_t>::max(), 0);
  EXPECT_THROW(largest + Decimal(1, 0), std::overflow_error);
  // Going to a finer scale multiplies the units by ten, which the largest 64-bit value cannot
  // take.
  EXPECT_THROW(largest.rescaled(1), std::overflow_error);
}

TEST(DecimalTest, PackedImageHasDigitsHighNibbleFirstAndSignLast) {
  EXPECT_EQ(Decimal::packedSize(1), 1);
  // Each digit takes half a byte and the sign another half, so 4 digits need 5 halves, rounded up
  // to 3 bytes.
  EXPECT_EQ(Decimal::packedSize(4), 3);
  EXPECT_EQ(Decimal::packedSize(5), 3);
  std::array<unsigned char, 3> image{};
  Decimal(12345, 2).toPacked(image.data(), 5);
  EXPECT_EQ(image, (std::array<unsigned char, 3>{0x12, 0x34, 0x50}));
  Decimal(-12345, 2).toPacked(image.data(), 5);
  EXPECT_EQ(image, (std::array<unsigned char, 3>{0x12, 0x34, 0x5D}));
  Decimal(1234, 2).toPacked(image.data(), 4);
  // An even number of digits leaves one half byte over, which is a leading zero: 0 1 2 3 4, then
  // the sign. The sign half is 0 for positive and D for negative values.
  EXPECT_EQ(image, (std::array<unsigned char, 3>{0x01, 0x23, 0x40}));
  const std::array<unsigned char, 3> cleared{};
  EXPECT_EQ(Decimal::fromPacked(cleared.data(), 5, 2).units(), 0);
}

TEST(DecimalTest, PackedImagesRoundTrip) {
  struct Case {
    std::int64_t units;
    int precision, scale;
  };
  // The largest 64-bit value has 19 digits and just fits that precision. At 31 digits the image is
  // wider than a 64-bit number can fill, so its leading zeros must read back without an overflow.
  const Case cases[] = {{0, 5, 2},  {12345, 5, 2}, {-12345, 5, 2}, {-1, 1, 0}, {7, 10, 4},
                        {999999999999999999, 18, 0}, {-std::numeric_limits<std::int64_t>::max(), 19, 2}, {-5, 31, 0}};
  for (const auto& c : cases) {
    std::vector<unsigned char> image(static_cast<std::size_t>(Decimal::packedSize(c.precision)));
    Decimal(c.units, c.scale).toPacked(image.data(), c.precision);
    const Decimal back = Decimal::fromPacked(image.data(), c.precision, c.scale);
    EXPECT_EQ(back.units(), c.units) << c.units << " DECIMAL(" << c.precision << "," << c.scale << ")";
    EXPECT_EQ(back.scale(), c.scale);
  }
}

TEST(DecimalTest, PackedImageRejectsWhatDoesNotFitOrIsNotDigits) {
  std::array<unsigned char, 3> image{};
  EXPECT_THROW(Decimal(123456, 2).toPacked(image.data(), 5), std::overflow_error);
  EXPECT_THROW(Decimal(1000, 0).toPacked(image.data(), 3), std::overflow_error);
  // The A stands where the second digit belongs; only the last half byte may hold a sign.
  const std::array<unsigned char, 3> corrupt{0x1A, 0x00, 0x00};
  EXPECT_THROW(Decimal::fromPacked(corrupt.data(), 5, 0), std::invalid_argument);
}

TEST(DecimalTest, RoundHalfAwayFromZero) {
  struct Case {
    double value, step, rounded;
  };
  // The result is the nearest multiple of the step: 7.3 / 0.5 = 14.6 goes to 15 steps, or 7.5, and
  // 1250 is 12.5 hundreds, hence 1300. A step of 0 returns the value as it is.
  const Case cases[] = {
      {2.5, 1, 3},          {-2.5, 1, -3},        {2.4999, 1, 2},       {1.005, 0.01, 1.01},  {-1.005, 0.01, -1.01},
      {2.675, 0.01, 2.68},  {1234.5678, 0.01, 1234.57}, {7.3, 0.5, 7.5}, {7.2, 0.5, 7.0},   {1250, 100, 1300},
      {0.1 + 0.2, 0.1, 0.3}, {5, 0, 5},
  };
  for (const auto& c : cases) {
    // Exact: the result must be the double nearest to the rounded value.
    EXPECT_EQ(roundHalfAway(c.value, c.step), c.rounded) << "ROUND(" << c.value << "," << c.step << ")";
  }
}

TEST(DecimalTest, IntPartCutsTowardZero) {
  EXPECT_EQ(intPart(2.7), 2);
  // Rounding down would give -3 here and -1 for -0.3.
  EXPECT_EQ(intPart(-2.7), -2);
  EXPECT_EQ(intPart(-0.3), 0);
}

}  // namespace
}  // namespace qt1cv
