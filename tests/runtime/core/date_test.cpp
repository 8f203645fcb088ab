/*
 * Converts calendar dates to day numbers and back, and checks the roll-over of months and days,
 * the limits of the calendar, month lengths and clock times. makeDate takes month, day, year,
 * while the calendar table lists the day first. Replaced sources for today and the clock stay in
 * force after the call that sets them, so the test that swaps them also puts them back.
 */
#include "runtime/core/date.h"

#include <gtest/gtest.h>

namespace qt1cv {
namespace {

struct CalendarDay {
  int day, month, year;
  long number;
  int weekday;  // 0 Sunday
};

// Day numbers and weekdays taken from an independent calendar.
const CalendarDay kCalendar[] = {
    {29, 12, 1800, 1, 1},       {1, 1, 1801, 4, 4},       {1, 3, 1900, 36222, 4}, {29, 2, 2000, 72746, 2},
    {29, 2, 2024, 81512, 4},    {5, 3, 2024, 81517, 2},   {31, 12, 9999, 2994626, 5},
};

TEST(DateTest, DayNumbersMatchTheCalendarBothWays) {
  for (const auto& c : kCalendar) {
    SCOPED_TRACE(testing::Message() << c.day << "/" << c.month << "/" << c.year);
    EXPECT_EQ(makeDate(c.month, c.day, c.year), c.number);
    EXPECT_EQ(dayOf(c.number), c.day);
    EXPECT_EQ(monthOf(c.number), c.month);
    EXPECT_EQ(yearOf(c.number), c.year);
    // In each row the weekday is the number modulo 7: 81517 leaves 2, a Tuesday.
    EXPECT_EQ(weekdayOf(c.number), c.weekday);
  }
  EXPECT_EQ(openEndDate(), makeDate(12, 31, 9999));
}

TEST(DateTest, MonthsAndDaysOutOfRangeRollOver) {
  struct Case {
    int month, day, year;
    int wantDay, wantMonth, wantYear;
  };
  // Day 0 is the last day of the month before, so 3/0 gives 29 February in 2024 but 28 in 2023.
  const Case cases[] = {
      {13, 1, 2023, 1, 1, 2024},  {25, 1, 2022, 1, 1, 2024},  {0, 15, 2024, 15, 12, 2023}, {-1, 1, 2024, 1, 11, 2023},
      {3, 0, 2024, 29, 2, 2024},  {3, 0, 2023, 28, 2, 2023},  {2, 30, 2024, 1, 3, 2024},   {1, 32, 2024, 1, 2, 2024},
      {1, 0, 1801, 31, 12, 1800}, {12, 32, 9998, 1, 1, 9999}, {1, 366, 2024, 31, 12, 2024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "DATE(" << c.month << "," << c.day << "," << c.year << ")");
    const long d = makeDate(c.month, c.day, c.year);
    EXPECT_EQ(dayOf(d), c.wantDay);
    EXPECT_EQ(monthOf(d), c.wantMonth);
    EXPECT_EQ(yearOf(d), c.wantYear);
  }
}

TEST(DateTest, DatesOutsideTheCalendarAreNoDate) {
  // Number 1 is 29 December 1800, so the day before it falls on 0, the value for no date.
  EXPECT_EQ(makeDate(12, 28, 1800), 0);
  EXPECT_EQ(makeDate(1, 1, 10000), 0);
  EXPECT_EQ(makeDate(12, 32, 9999), 0);
}

TEST(DateTest, DaysInMonthFollowLeapYears) {
  struct Case {
    int month, year, days;
  };
  // Month 13 of 2023 counts as January 2024. December 9999 has no following month inside the
  // calendar to measure against.
  const Case cases[] = {{2, 2024, 29}, {2, 2023, 28}, {2, 1900, 28}, {2, 2000, 29},
                        {4, 2024, 30}, {12, 2024, 31}, {13, 2023, 31}, {12, 9999, 31}};
  for (const auto& c : cases) EXPECT_EQ(daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(DateTest, TimesCountHundredthsFromMidnightPlusOne) {
  EXPECT_EQ(makeTime(0, 0, 0), 1);
  // One second is 100 hundredths, plus 5, plus the 1 that midnight already has: 106.
  EXPECT_EQ(makeTime(0, 0, 1, 5), 106);
  EXPECT_EQ(makeTime(23, 59, 59, 99), 8640000);
}

TEST(DateTest, TodayAndClockSourcesCanBeReplacedAndRestored) {
  setTodaySource([] { return 81517L; });
  setClockSource([] { return makeTime(10, 30, 0); });
  EXPECT_EQ(today(), 81517);
  EXPECT_EQ(clockTime(), makeTime(10, 30, 0));
  // An empty function brings back the built-in source; its values vary by run, so only bounds are
  // checked.
  setTodaySource({});
  setClockSource({});
  EXPECT_GT(today(), makeDate(1, 1, 2024));
  EXPECT_LE(today(), openEndDate());
  EXPECT_GE(clockTime(), 1);
  EXPECT_LE(clockTime(), 8640000);
}

}  // namespace
}  // namespace qt1cv
