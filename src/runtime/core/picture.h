// Display pictures: @sN text, @d6. / @D6. dates, @t4. times, @nN / @nN.M / @n-N.M / @n0N numbers,
// with the B suffix for blank-when-zero. Parsed once, used to format values for display and to
// read back what a user typed.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/decimal.h"

namespace qt1cv {

class Picture {
 public:
  enum class Kind { Text, Number, Date, Time };

  // Throws std::invalid_argument for a picture it does not know.
  static Picture parse(std::string_view picture);
  Picture() = default;

  Kind kind() const { return kind_; }
  int width() const { return width_; }        // display width in characters
  int decimals() const { return decimals_; }  // numbers: places after the point
  bool blankWhenZero() const { return blankWhenZero_; }
  bool rightAligned() const { return kind_ == Kind::Number; }
  const std::string& text() const { return text_; }

  std::string formatText(std::string_view value) const;
  std::string formatNumber(double value) const;
  std::string formatDecimal(const Decimal& value) const;
  std::string formatDate(long day) const;
  std::string formatTime(long time) const;

  // What a user typed, read back; nullopt when it cannot be read with this picture.
  // Blank input reads as 0 (no date, no time, zero).
  std::optional<double> parseNumber(std::string_view input) const;
  // The same read exactly: a number picture keeps its places, rounding half away from zero.
  std::optional<Decimal> parseDecimal(std::string_view input) const;
  std::optional<long> parseDate(std::string_view input) const;
  std::optional<long> parseTime(std::string_view input) const;

 private:
  Kind kind_ = Kind::Text;
  int width_ = 0;
  int decimals_ = 0;
  bool blankWhenZero_ = false;
  bool zeroFilled_ = false;
  bool leadingMinus_ = false;
  bool grouping_ = true;
  char separator_ = '.';  // date and time separator
  int style_ = 0;         // date or time style number (6 for @d6, 4 for @t4)
  std::string text_;
};

}  // namespace qt1cv
