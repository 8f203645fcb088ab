/*
 * Turns calendar dates and clock times into plain numbers and dates back again. Dates pass through
 * a count of days from 1 January 1970, which kDayZero shifts to the program's own day numbers;
 * makeDate brings the month into range before counting. today and clockTime ask a replacement
 * source if one is set and the system clock otherwise. Those two sources are the only changing
 * state, guarded by sourceMutex.
 */
#include "runtime/core/date.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace qt1cv {

namespace {

struct CivilDate {
  long year;
  int month;
  int day;
};

// Rounds down where C++ division rounds toward zero: floorDiv(-1, 12) is -1 and floorMod(-1, 12)
// is 11, which month 0 and days before day 0 depend on.
long floorDiv(long a, long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
long floorMod(long a, long b) { return a - floorDiv(a, b) * b; }

// Days from 1 January 1970 in the proleptic Gregorian calendar (month 1-12, any day count).
constexpr long daysFromCivil(long year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  year -= month <= 2;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  // The 153/5 pattern gives the days before each month from March: April is (153 + 2) / 5 = 31,
  // May (306 + 2) / 5 = 61.
  const long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(long days) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long dayOfEra = days - era * 146097;
  // Takes the leap days out before dividing: day 1460 of an era, a 29 February, gives (1460 - 1) /
  // 365 = 3 and not 4.
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 = March
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  return {yearOfEra + era * 400 + (month <= 2), month, day};
}

// Day 0 of the day numbers: 28 December 1800.
constexpr long kDayZero = daysFromCivil(1800, 12, 28);
constexpr long kOpenEnd = daysFromCivil(9999, 12, 31) - kDayZero;

struct YearMonth {
  long year;
  int month;
};

// Month 13 is January of the next year, month 0 December of the year before.
YearMonth normalized(int month, int year) {
  const long monthIndex = static_cast<long>(month) - 1;
  return {year + floorDiv(monthIndex, 12), static_cast<int>(floorMod(monthIndex, 12)) + 1};
}

CivilDate civilOf(long day) { return civilFromDays(day + kDayZero); }

std::mutex sourceMutex;
std::function<long()> todaySource;
std::function<long()> clockSource;

// Hands out a copy so that the source runs after the lock is released; one that called
// setTodaySource or setClockSource under it would deadlock.
std::function<long()> currentSource(const std::function<long()>& source) {
  std::lock_guard lock(sourceMutex);
  return source;
}

void replaceSource(std::function<long()>& source, std::function<long()> replacement) {
  std::lock_guard lock(sourceMutex);
  source = std::move(replacement);
}

struct LocalNow {
  std::tm fields;
  int hundredths;
};

LocalNow localNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  LocalNow out{};
  localtime_r(&seconds, &out.fields);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  out.hundredths = static_cast<int>(floorMod(millis, 1000) / 10);
  return out;
}

}  // namespace

long makeDate(int month, int day, int year) {
  const YearMonth first = normalized(month, year);
  // The day is added to the first of the month, so any count rolls over: day 0 of March 2024 is 29
  // February.
  const long result = daysFromCivil(first.year, first.month, 1) - kDayZero + (static_cast<long>(day) - 1);
  // Outside the calendar the runtime keeps, the result is "no date".
  return result >= 1 && result <= kOpenEnd ? result : 0;
}

// Day 0 is not special here or in monthOf and dayOf: it reads as 28 December 1800, so callers test
// for "no date" first.
int yearOf(long day) { return static_cast<int>(civilOf(day).year); }
int monthOf(long day) { return civilOf(day).month; }
int dayOf(long day) { return civilOf(day).day; }

// Day 0 (28 December 1800) was a Sunday.
int weekdayOf(long day) { return static_cast<int>(floorMod(day, 7)); }

int daysInMonth(int month, int year) {
  const YearMonth first = normalized(month, year);
  const YearMonth next = normalized(first.month + 1, static_cast<int>(first.year));
  return static_cast<int>(daysFromCivil(next.year, next.month, 1) - daysFromCivil(first.year, first.month, 1));
}

long openEndDate() { return kOpenEnd; }

long today() {
  if (auto source = currentSource(todaySource)) return source();
  const LocalNow now = localNow();
  return makeDate(now.fields.tm_mon + 1, now.fields.tm_mday, now.fields.tm_year + 1900);
}

long clockTime() {
  if (auto source = currentSource(clockSource)) return source();
  const LocalNow now = localNow();
  return makeTime(now.fields.tm_hour, now.fields.tm_min, now.fields.tm_sec, now.hundredths);
}

void setTodaySource(std::function<long()> source) { replaceSource(todaySource, std::move(source)); }
void setClockSource(std::function<long()> source) { replaceSource(clockSource, std::move(source)); }

long makeTime(int hours, int minutes, int seconds, int hundredths) {
  // The added one keeps 0 free for "no time": midnight is 1 and 01:00 is 360001. Arguments are not
  // checked for range.
  return ((static_cast<long>(hours) * 60 + minutes) * 60 + seconds) * 100 + hundredths + 1;
}

}  // namespace qt1cv
