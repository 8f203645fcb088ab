/*
 * Turns values into field text by a picture such as @n10.2 or @d6., and typed text back into
 * values. Two table-driven suites share the helpers format and read, which pick the Picture method
 * by the kind of the parsed picture. The first suite formats a value and, where the row asks for
 * it, reads the result back; the second reads what a user might type. Plain tests then cover the
 * properties of a parsed picture, refused pictures and decimals. Dates and times travel as
 * doubles, so one table can hold them beside numbers.
 */
#include "runtime/core/picture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

#include "runtime/core/date.h"

namespace qt1cv {
namespace {

// A value as a window holds it: text for @s, a number (day number, time value) for the others.
using Value = std::variant<std::string, double>;

struct FormatCase {
  std::string picture;
  Value value;
  std::string shown;
  // Must be false for text rows, because the read-back takes a double out of `value` and std::get
  // would throw. It is also false where the shown text has lost something, through rounding,
  // cutting or '#'.
  bool readsBack;  // parsing `shown` with the picture gives `value` again
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of FormatCase.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.picture << " -> \"" << c.shown << "\""; }

// A text value goes to formatText whatever the picture's kind; for a number the kind decides.
// Dates and times are whole numbers, so the cast to long loses nothing in these tables.
std::string format(const Picture& p, const Value& v) {
  if (const auto* text = std::get_if<std::string>(&v)) return p.formatText(*text);
  const double n = std::get<double>(v);
  switch (p.kind()) {
    case Picture::Kind::Date: return p.formatDate(static_cast<long>(n));
    case Picture::Kind::Time: return p.formatTime(static_cast<long>(n));
    default: return p.formatNumber(n);
  }
}

// Brings all kinds to one result type. An empty optional means the text was rejected, which
// differs from 0, the value of a blank field.
std::optional<double> read(const Picture& p, std::string_view typed) {
  switch (p.kind()) {
    case Picture::Kind::Date: {
      const auto d = p.parseDate(typed);
      return d ? std::optional<double>(*d) : std::nullopt;
    }
    case Picture::Kind::Time: {
      const auto t = p.parseTime(typed);
      return t ? std::optional<double>(*t) : std::nullopt;
    }
    // Text pictures would land here too, but no row of the tables reads one.
    default: return p.parseNumber(typed);
  }
}

const double kMarch5 = makeDate(3, 5, 2024);
const double kLeapDay = makeDate(2, 29, 2024);
// The last day of the calendar; one more is used below as the first number that cannot be shown.
const double kOpenEnd = openEndDate();
// 13:05:09 is 47109 seconds, so the value is 47109 * 100 + 1 = 4710901.
const double kAfternoon = makeTime(13, 5, 9);

class PictureFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormatTest, FormatsAndReadsBack) {
  const FormatCase& c = GetParam();
  const Picture p = Picture::parse(c.picture);
  EXPECT_EQ(format(p, c.value), c.shown);
  if (c.readsBack) {
    // Comparing the optional with a plain double also fails when the text is rejected, so no
    // separate check is needed.
    EXPECT_EQ(read(p, c.shown), std::get<double>(c.value));
  }
}

// The text 123,456.78 just fills the ten places of @n10.2, while 1,234,567.80 needs twelve and
// becomes ten '#'. Blanking with B is decided after rounding, so 0.004 is blank but 0.5 is not. A
// zero before the width fills with zeros: @n06.2 shows 1.5 as 001.50. The time 26:00:00 can be
// shown but is not expected to read back, and 23:59:59.99 loses its hundredths.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureFormatTest,
    testing::Values(
        // Text: cut to the width in bytes, never inside a character, not padded.
        FormatCase{"@s5", std::string("abcdefg"), "abcde", false}, FormatCase{"@s5", std::string("ab"), "ab", false},
        FormatCase{"@s5", std::string("añoñoxyz"), "añoño", false}, FormatCase{"@S3", std::string("xyz"), "xyz", false},
        // Numbers: right-aligned to the width, grouped, rounded half away, '#' when too wide.
        FormatCase{"@n10.2", 1234.5, "  1,234.50", true}, FormatCase{"@n10.2", -1234.5, " -1,234.50", true},
        FormatCase{"@n-10.2", -1234.5, " -1,234.50", true}, FormatCase{"@n10.2", 0.0, "      0.00", true},
        FormatCase{"@n10.2", 123456.78, "123,456.78", true}, FormatCase{"@n10.2", 1234567.8, "##########", false},
        FormatCase{"@n10.2", 1.005, "      1.01", false}, FormatCase{"@n10.2B", 0.0, "", false},
        FormatCase{"@n10.2b", 0.004, "", false}, FormatCase{"@n10.2B", 0.5, "      0.50", true},
        FormatCase{"@n5", 7.0, "    7", true}, FormatCase{"@n5", -2.5, "   -3", false},
        FormatCase{"@n5B", 0.0, "", false}, FormatCase{"@n8b", 3.0, "       3", true},
        FormatCase{"@n4", 12345.0, "####", false}, FormatCase{"@n4", -999.0, "-999", true},
        FormatCase{"@n16", 1234567.0, "       1,234,567", true}, FormatCase{"@n-14", -42.0, "           -42", true},
        FormatCase{"@n-17.2B", -1234567.891, "    -1,234,567.89", false}, FormatCase{"@N8.2", 1234.5, "1,234.50", true},
        FormatCase{"@n_8", 1234567.0, " 1234567", true},
        // Zero-filled numbers: no grouping, zeros after the sign.
        FormatCase{"@n02", 7.0, "07", true}, FormatCase{"@n01", 0.0, "0", true}, FormatCase{"@n03", -7.0, "-07", true},
        FormatCase{"@n02", 123.0, "##", false}, FormatCase{"@n06.2", 1.5, "001.50", true},
        FormatCase{"@n010", 1234567.0, "0001234567", true},
        // Dates.
        FormatCase{"@d6.", kMarch5, "05.03.2024", true}, FormatCase{"@D6.", kMarch5, "05.03.2024", true},
        FormatCase{"@d6.", 0.0, "", true}, FormatCase{"@d6.", kOpenEnd, "31.12.9999", true},
        FormatCase{"@d6.", kLeapDay, "29.02.2024", true}, FormatCase{"@d6.", 4.0, "01.01.1801", true},
        FormatCase{"@d6.", kOpenEnd + 1, "##########", false}, FormatCase{"@d6", kMarch5, "05/03/2024", true},
        FormatCase{"@d6-", kMarch5, "05-03-2024", true}, FormatCase{"@d6,", kMarch5, "05,03,2024", true},
        FormatCase{"@d6_", kMarch5, "05 03 2024", true}, FormatCase{"@d1", kMarch5, "03/05/24", true},
        FormatCase{"@d2", kMarch5, "03/05/2024", true}, FormatCase{"@d5.", kMarch5, "05.03.24", true},
        FormatCase{"@d9", kMarch5, "24/03/05", true}, FormatCase{"@d10-", kMarch5, "2024-03-05", true},
        // Times: 0 is blank, midnight is 1.
        FormatCase{"@t4.", kAfternoon, "13.05.09", true}, FormatCase{"@T4", kAfternoon, "13:05:09", true},
        FormatCase{"@t4.", 0.0, "", true}, FormatCase{"@t4", 1.0, "00:00:00", true},
        FormatCase{"@t4", static_cast<double>(makeTime(23, 59, 59, 99)), "23:59:59", false},
        FormatCase{"@t4", static_cast<double>(makeTime(26, 0, 0)), "26:00:00", false},
        FormatCase{"@T4_B", static_cast<double>(makeTime(1, 2, 3)), "01 02 03", true},
        FormatCase{"@t1", static_cast<double>(makeTime(8, 30, 0)), "08:30", true},
        FormatCase{"@t2", static_cast<double>(makeTime(7, 45, 0)), "0745", true},
        FormatCase{"@t5", static_cast<double>(makeTime(7, 45, 0)), "074500", true},
        FormatCase{"@t3", static_cast<double>(makeTime(0, 15, 0)), "12:15AM", true},
        FormatCase{"@T6", kAfternoon, "01:05:09PM", true}));

struct ParseCase {
  std::string picture;
  std::string typed;
  // Empty when the text must be refused; blank input is accepted and gives 0.
  std::optional<double> read;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.picture << " <- \"" << c.typed << "\""; }

class PictureParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(PictureParseTest, ReadsWhatTheUserTyped) {
  const ParseCase& c = GetParam();
  // Both sides are optionals, so a value where a rejection is expected fails just as the reverse
  // does.
  EXPECT_EQ(read(Picture::parse(c.picture), c.typed), c.read);
}

// Converts to an empty optional in the rows below.
const std::nullopt_t kRejected = std::nullopt;

// The separator typed may differ from the picture's, and may be missing: 050324 is split by
// position. The order of the parts still follows the picture, so @d1 reads 3/5/24 as 5 March. Year
// 24 means 2024 and 75 means 1975, while a year of three digits is refused. Unlike makeDate, typed
// dates do not roll over: 31.02.2024 is rejected. For times, 905 is 9:05, 8 is 8:00, and 12:00AM
// is midnight, value 1.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureParseTest,
    testing::Values(
        ParseCase{"@n10.2", "1,234.50", 1234.5}, ParseCase{"@n10.2", "1234.5", 1234.5}, ParseCase{"@n10.2", "-3", -3},
        ParseCase{"@n10.2", " 12 ", 12}, ParseCase{"@n10.2", "", 0}, ParseCase{"@n10.2", "   ", 0},
        ParseCase{"@n10.2", "+5", 5}, ParseCase{"@n10.2", "1.005", 1.01}, ParseCase{"@n5", "2.5", 3},
        ParseCase{"@n10.2", "12a", kRejected}, ParseCase{"@n10.2", "1,,234", kRejected},
        ParseCase{"@n10.2", ",123", kRejected}, ParseCase{"@n10.2", "1.2.3", kRejected},
        ParseCase{"@n10.2", "-", kRejected}, ParseCase{"@n10.2", ".", kRejected}, ParseCase{"@n10.2", "1 2", kRejected},
        ParseCase{"@d6.", "5.3.2024", kMarch5}, ParseCase{"@d6.", "05.03.2024", kMarch5},
        ParseCase{"@d6.", "05032024", kMarch5}, ParseCase{"@d6.", "5.3.24", kMarch5},
        ParseCase{"@d6.", "050324", kMarch5}, ParseCase{"@d6.", "5/3/2024", kMarch5},
        ParseCase{"@d6.", " 05.03.2024 ", kMarch5}, ParseCase{"@d6.", "5.3.75", makeDate(3, 5, 1975)},
        ParseCase{"@d6.", "29.02.2024", kLeapDay}, ParseCase{"@d6.", "31.12.9999", kOpenEnd},
        ParseCase{"@d6.", "31.12.1800", 3}, ParseCase{"@d6.", "", 0},
        ParseCase{"@d6.", "31.02.2024", kRejected}, ParseCase{"@d6.", "29.02.2023", kRejected},
        ParseCase{"@d6.", "1.13.2024", kRejected}, ParseCase{"@d6.", "0.1.2024", kRejected},
        ParseCase{"@d6.", "27.12.1800", kRejected}, ParseCase{"@d6.", "1.1.10000", kRejected},
        ParseCase{"@d6.", "5.3", kRejected}, ParseCase{"@d6.", "5.3.202", kRejected},
        ParseCase{"@d6.", "5..3.2024", kRejected}, ParseCase{"@d6.", "ab", kRejected},
        ParseCase{"@d1", "3/5/24", kMarch5}, ParseCase{"@d10-", "20240305", kMarch5},
        ParseCase{"@t4.", "13.05.09", kAfternoon}, ParseCase{"@t4.", "13:05", makeTime(13, 5, 0)},
        ParseCase{"@t4.", "1305", makeTime(13, 5, 0)}, ParseCase{"@t4.", "130509", kAfternoon},
        ParseCase{"@t4.", "905", makeTime(9, 5, 0)}, ParseCase{"@t4.", "8", makeTime(8, 0, 0)},
        ParseCase{"@t4.", "", 0}, ParseCase{"@t6", "1:05:09 pm", kAfternoon}, ParseCase{"@t3", "12:00AM", 1},
        ParseCase{"@t4.", "24.00.00", kRejected}, ParseCase{"@t4.", "12.60", kRejected},
        ParseCase{"@t3", "13:00PM", kRejected}, ParseCase{"@t4.", "1.2.3.4", kRejected},
        ParseCase{"@t4.", "x", kRejected}));

TEST(PictureTest, ParsedPictureDescribesItsField) {
  struct Case {
    const char* picture;
    Picture::Kind kind;
    int width, decimals;
    bool blankWhenZero;
  };
  // The width of a date or time is the length of its shown text: @t1 gives 08:30, five characters,
  // and @T6 gives 01:05:09PM, ten. In @n01 the zero asks for filling and the width is 1.
  const Case cases[] = {{"@s20", Picture::Kind::Text, 20, 0, false},    {"@n-17.2B", Picture::Kind::Number, 17, 2, true},
                        {"@n10.2b", Picture::Kind::Number, 10, 2, true}, {"@n01", Picture::Kind::Number, 1, 0, false},
                        {"@d6.", Picture::Kind::Date, 10, 0, false},     {"@d1", Picture::Kind::Date, 8, 0, false},
                        {"@t4.", Picture::Kind::Time, 8, 0, false},      {"@t1", Picture::Kind::Time, 5, 0, false},
                        {"@T6", Picture::Kind::Time, 10, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const Picture p = Picture::parse(c.picture);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.width(), c.width);
    EXPECT_EQ(p.decimals(), c.decimals);
    EXPECT_EQ(p.blankWhenZero(), c.blankWhenZero);
    EXPECT_EQ(p.rightAligned(), c.kind == Picture::Kind::Number);
    // The picture's text is kept as given, including the case of its letters.
    EXPECT_EQ(p.text(), c.picture);
  }
}

TEST(PictureTest, UnknownPicturesAreRefused) {
  // Among these, @n3.3 has no room for a point beside three decimals in three places, and @n10.
  // promises decimals without saying how many. Letters left over at the end are refused, not
  // skipped.
  for (const char* bad : {"s20", "@x5", "@s", "@s0", "@n", "@n10.2Q", "@n3.3", "@n10.", "@d7", "@d6.X", "@t9", "@t"})
    EXPECT_THROW(Picture::parse(bad), std::invalid_argument) << bad;
}

TEST(PictureTest, DecimalsFormatExactly) {
  const Picture p = Picture::parse("@n-17.2B");
  // With commas, point and sign this needs 21 characters, more than the 17 available.
  EXPECT_EQ(p.formatDecimal(Decimal(-123456789012345, 2)), std::string(17, '#'));
  // The units mean -1234567890.125, rounded away from zero to .13; the result fills exactly 17
  // places.
  EXPECT_EQ(p.formatDecimal(Decimal(-1234567890125, 3)), "-1,234,567,890.13");
  EXPECT_EQ(p.formatDecimal(Decimal(0, 4)), "");
  // 5 at scale 1 is 0.5, which rounds up to 1 in a picture without decimals.
  EXPECT_EQ(Picture::parse("@n6").formatDecimal(Decimal(5, 1)), "     1");
}

}  // namespace
}  // namespace qt1cv
