/*
 * Works in place on the shared CPV buffer: the year and month texts are parsed first, the dates
 * follow from them, and the caller must redraw its window to show what changed.
 */
#include "module/calendars/period_dates.h"

#include <optional>

#include "platform/datamodule/files.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"

namespace qt1cv {

namespace {

// The number a text of digits holds (blanks around it allowed, no sign), up to 999999; none for
// any other text.
std::optional<int> unsignedNumber(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  std::size_t last = text.find_last_not_of(' ');
  long value = 0;
  for (std::size_t i = first; i <= last; ++i) {
    // The limit is tested before the digit is added: 99999 can still grow to 999999, a seventh
    // digit after it gives none. A blank between digits gives none too.
    if (text[i] < '0' || text[i] > '9' || value > 99999) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return static_cast<int>(value);
}

}  // namespace

std::string rightJustified(const std::string& text) {
  std::string clipped = clip(text);
  return clipped.size() == 1 ? " " + clipped : clipped;
}

void PeriodDateDefaults(bool inserting) {
  if (inserting) {
    // Blanks are accepted around the digits, so a month already stored as " 5" still reads as 5
    // when accepted again.
    std::optional<int> month = unsignedNumber(CPV.MES);
    std::optional<int> year = unsignedNumber(CPV.ANO);
    if (month && year && *month >= 1 && *month <= 12 && *year >= 1801 && *year <= 9999) {
      long first = makeDate(*month, 1, *year);
      if (CPV.F_INI.lng() == 0) CPV.F_INI = first;
      if (CPV.F_FIN.lng() == 0) CPV.F_FIN = makeDate(*month, daysInMonth(*month, *year), *year);
      if (CPV.F_CIERRE.lng() == 0) CPV.F_CIERRE = first;
    }
  }
  CPV.MES = rightJustified(CPV.MES);
}

void PeriodJustified() { CPV.PERIODO = rightJustified(CPV.PERIODO); }

}  // namespace qt1cv
