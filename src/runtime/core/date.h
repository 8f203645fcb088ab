// Day-number dates and hundredth-of-second times.
// A date is the number of days since 28 December 1800 (1 January 1801 is day 4);
// 0 means no date. A time is hundredths of a second since midnight plus one; 0 means no time.
#pragma once
#include <functional>

namespace qt1cv {

// DATE(month, day, year); months and days out of range roll over as in the calendar
// (month 13 is January of the next year, day 0 the last day of the month before).
long makeDate(int month, int day, int year);
int yearOf(long day);
int monthOf(long day);
int dayOf(long day);
// 0 Sunday ... 6 Saturday.
int weekdayOf(long day);
// Last day of a month of a year (28-31).
int daysInMonth(int month, int year);

// The open end of a validity: 31/12/9999.
long openEndDate();

// TODAY() and CLOCK(); tests may replace the sources.
long today();
long clockTime();
void setTodaySource(std::function<long()> source);  // empty function restores the system clock
void setClockSource(std::function<long()> source);

// TIME helpers: hours, minutes, seconds, hundredths -> time value (plus one).
long makeTime(int hours, int minutes, int seconds, int hundredths = 0);

}  // namespace qt1cv
