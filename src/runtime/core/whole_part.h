// The whole part of a REAL kept in an integer variable (a LONG, an int): beyond the variable's
// range it stays at the nearest limit, and a value that is no number is 0. A plain conversion
// would wrap or be undefined there.
#pragma once
#include <cmath>
#include <concepts>
#include <limits>

namespace qt1cv {

template <std::integral Int>
Int saturatedWholePart(double value) {
  if (std::isnan(value)) return 0;
  double whole = std::trunc(value);
  // The limits as doubles: the highest rounds up to a power of two, so reaching it is beyond range.
  if (whole >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  if (whole <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return static_cast<Int>(whole);
}

}  // namespace qt1cv
