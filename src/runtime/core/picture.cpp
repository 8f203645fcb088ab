// Picture grammar (letters in either case):
//   @sN            text of N bytes
//   @n[-][_|0]N[.M][B]
//                  number N characters wide with M decimals: ',' groups thousands, '.' is the
//                  decimal point, '_' leaves out the grouping, a leading 0 on N fills with zeros
//                  instead of blanks (and does not group). A negative number always shows a
//                  leading '-', with or without the '-' of the picture, and reads back with it.
//                  B shows zero as an empty text. A number that does not fit shows N '#'.
//   @dS[sep][B]    date of style S: 1 mm/dd/yy, 2 mm/dd/yyyy, 5 dd/mm/yy, 6 dd/mm/yyyy,
//                  9 yy/mm/dd, 10 yyyy/mm/dd
//   @tS[sep][B]    time of style S: 1 hh:mm, 2 hhmm, 3 hh:mmAM, 4 hh:mm:ss, 5 hhmmss, 6 hh:mm:ssAM
//   sep is one of . / - , and _ (a blank); dates default to '/', times to ':'.
//   Dates and times show 0 as an empty text, with or without B.
#include "runtime/core/picture.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "runtime/core/date.h"
#include "runtime/core/text.h"

namespace qt1cv {

namespace {

enum class Order { MonthDayYear, DayMonthYear, YearMonthDay };

struct DateStyle {
  int number;
  Order order;
  bool longYear;
};

constexpr DateStyle kDateStyles[] = {{1, Order::MonthDayYear, false}, {2, Order::MonthDayYear, true},
                                     {5, Order::DayMonthYear, false}, {6, Order::DayMonthYear, true},
                                     {9, Order::YearMonthDay, false}, {10, Order::YearMonthDay, true}};
// Index 3 is style 6, dd/mm/yyyy. Reordering the table would change this default.
constexpr const DateStyle& kDefaultDateStyle = kDateStyles[3];

// `separated` puts the separator between the fields; `twelveHour` adds AM or PM. Picture::parse()
// derives the width from these flags.
struct TimeStyle {
  int number;
  bool seconds;
  bool separated;
  bool twelveHour;
};

constexpr TimeStyle kTimeStyles[] = {{1, false, true, false}, {2, false, false, false}, {3, false, true, true},
                                     {4, true, true, false},  {5, true, false, false},  {6, true, true, true}};
// Index 3 is style 4, hh:mm:ss, so this too depends on the order of the table.
constexpr const TimeStyle& kDefaultTimeStyle = kTimeStyles[3];

// Null for an unknown number lets Picture::parse() refuse the picture, while dateStyle() and
// timeStyle() fall back to a default and so can return a reference.
template <typename Style, std::size_t N>
const Style* findStyle(const Style (&styles)[N], int number) {
  for (const Style& s : styles)
    if (s.number == number) return &s;
  return nullptr;
}

const DateStyle& dateStyle(int number) {
  const DateStyle* s = findStyle(kDateStyles, number);
  return s ? *s : kDefaultDateStyle;
}

const TimeStyle& timeStyle(int number) {
  const TimeStyle* s = findStyle(kTimeStyles, number);
  return s ? *s : kDefaultTimeStyle;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an upper-cased picture from left to right.
class PictureReader {
 public:
  explicit PictureReader(std::string text) : text_(std::move(text)) {}
  // Moves on only when the character matches, so optional parts can be tried one after another.
  bool take(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  std::string digits() {
    const std::size_t begin = pos_;
    while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
    return text_.substr(begin, pos_ - begin);
  }
  // A date or time separator; '_' stands for a blank.
  std::optional<char> separator() {
    for (char c : {'.', '/', '-', ',', '_'})
      if (take(c)) return c == '_' ? ' ' : c;
    return std::nullopt;
  }
  bool atEnd() const { return pos_ == text_.size(); }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

std::optional<int> smallNumber(const std::string& digits) {
  // Four digits at most keep std::stoi from overflowing. The nullopt lets each caller choose the
  // fallback that its own check then refuses.
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  return std::stoi(digits);
}

std::optional<long> plainInteger(std::string_view text) {
  const std::string s = trim(text);
  long value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first character it cannot use, so the end is compared as well: "12x"
  // is not an integer.
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// For values that are not negative, since the zeros would land before the '-'. A longer number is
// never cut, which lets elapsed hours such as 123 through.
std::string zeroPadded(long value, std::size_t digits) {
  std::string s = std::to_string(value);
  if (s.size() < digits) s.insert(0, digits - s.size(), '0');
  return s;
}

std::string grouped(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the count from it to the end is a multiple of three:
    // "1234567" gets one at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567. The text must
    // hold digits alone, without a sign.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// "5.3.2024" -> {"5", "3", "2024"}; nullopt for anything but digit groups between single separators.
std::optional<std::vector<std::string>> digitGroups(std::string_view text) {
  // Begins with one empty group to fill. A separator is accepted only after a digit and the last
  // group must not be empty, so ".5", "5..3" and "5." all give nullopt.
  std::vector<std::string> groups(1);
  for (char c : text) {
    if (isDigit(c)) {
      groups.back() += c;
    } else if (std::string_view("./-,: ").find(c) != std::string_view::npos && !groups.back().empty()) {
      groups.emplace_back();
    } else {
      return std::nullopt;
    }
  }
  if (groups.back().empty()) return std::nullopt;
  return groups;
}

// Run-together digits cut into groups of the given lengths ("05032024", {2, 2, 4}).
std::vector<std::string> cutDigits(const std::string& digits, std::initializer_list<std::size_t> lengths) {
  // Callers pick lengths that add up to the number of digits; substr() throws when a group would
  // start past the end.
  std::vector<std::string> groups;
  std::size_t pos = 0;
  for (std::size_t n : lengths) {
    groups.push_back(digits.substr(pos, n));
    pos += n;
  }
  return groups;
}

// Short years below 50 belong to the 2000s and the others to the 1900s: "24" gives 2024 and "75"
// gives 1975. Three digits are refused as ambiguous.
std::optional<int> yearFromDigits(const std::string& digits) {
  if (digits.size() == 4) return std::stoi(digits);
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  const int value = std::stoi(digits);
  return value < 50 ? 2000 + value : 1900 + value;
}

std::optional<int> twoDigitNumber(const std::string& digits) {
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  return std::stoi(digits);
}

}  // namespace

// Each branch takes its parts in the fixed order of the grammar, so a part in the wrong place
// stays unread and fails the final check. Any failure throws std::invalid_argument quoting the
// picture as given, not its upper-cased copy.
Picture Picture::parse(std::string_view picture) {
  const auto unknown = [&] { return std::invalid_argument("Unknown picture \"" + std::string(picture) + "\""); };
  PictureReader r(upper(picture));
  Picture p;
  p.text_ = std::string(picture);
  if (!r.take('@')) throw unknown();
  if (r.take('S')) {
    p.kind_ = Kind::Text;
    p.width_ = smallNumber(r.digits()).value_or(0);
  } else if (r.take('N')) {
    p.kind_ = Kind::Number;
    p.leadingMinus_ = r.take('-');
    p.grouping_ = !r.take('_');
    const std::string widthDigits = r.digits();
    // A lone "0" is the width itself, not a fill mark, and is refused below. "010" means width 10
    // filled with zeros.
    p.zeroFilled_ = widthDigits.size() > 1 && widthDigits[0] == '0';
    if (p.zeroFilled_) p.grouping_ = false;
    p.width_ = smallNumber(widthDigits).value_or(0);
    if (r.take('.')) p.decimals_ = smallNumber(r.digits()).value_or(-1);
    // The -1 comes from a point without usable digits. 18 is the most places for which the power
    // of ten still fits the 64-bit units of Decimal, and the width must exceed the decimals.
    if (p.decimals_ < 0 || p.decimals_ > 18 || p.decimals_ >= p.width_) throw unknown();
    p.blankWhenZero_ = r.take('B');
  } else if (r.take('D')) {
    p.kind_ = Kind::Date;
    p.style_ = smallNumber(r.digits()).value_or(0);
    const DateStyle* style = findStyle(kDateStyles, p.style_);
    if (!style) throw unknown();
    p.separator_ = r.separator().value_or('/');
    p.blankWhenZero_ = r.take('B');
    p.width_ = style->longYear ? 10 : 8;
  } else if (r.take('T')) {
    p.kind_ = Kind::Time;
    p.style_ = smallNumber(r.digits()).value_or(0);
    const TimeStyle* style = findStyle(kTimeStyles, p.style_);
    if (!style) throw unknown();
    p.separator_ = r.separator().value_or(':');
    p.blankWhenZero_ = r.take('B');
    const int fields = style->seconds ? 3 : 2;
    // Style 6 has three fields of two digits, two separators and AM or PM: 6 + 2 + 2 = 10. Style 2
    // has two fields and nothing else: 4.
    p.width_ = 2 * fields + (style->separated ? fields - 1 : 0) + (style->twelveHour ? 2 : 0);
  } else {
    throw unknown();
  }
  // Refuses leftovers such as the X in "@d6X", and a text length that is absent or zero.
  if (p.width_ <= 0 || !r.atEnd()) throw unknown();
  return p;
}

// Text is first read as the value of the picture's kind; what cannot be read that way falls
// through and is shown as text.
std::string Picture::formatText(std::string_view value) const {
  switch (kind_) {
    case Kind::Text:
      break;
    case Kind::Number:
      if (auto number = parseNumber(value)) return formatNumber(*number);
      break;
    case Kind::Date:
    case Kind::Time:
      // The text must be the stored whole number of a date or time. A typed form such as
      // "5/3/2024" is not converted here; parseDate() and parseTime() do that.
      if (auto number = plainInteger(value)) return kind_ == Kind::Date ? formatDate(*number) : formatTime(*number);
      break;
  }
  // A default picture (width 0) shows the text as it is.
  return width_ == 0 ? std::string(value) : cutToWidth(value, static_cast<std::size_t>(width_));
}

std::string Picture::formatNumber(double value) const {
  // Keeps NaN, infinities and huge values away from std::lround, whose result is unspecified when
  // it does not fit a long.
  const bool integral = std::isfinite(value) && std::fabs(value) < 1e15;
  switch (kind_) {
    case Kind::Number:
      break;
    case Kind::Date:
      return integral ? formatDate(std::lround(value)) : std::string(static_cast<std::size_t>(width_), '#');
    case Kind::Time:
      return integral ? formatTime(std::lround(value)) : std::string(static_cast<std::size_t>(width_), '#');
    case Kind::Text: {
      // to_chars writes the shortest form that reads back as the same double, at most 24
      // characters, so the buffer is large enough.
      char buffer[32];
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
      return formatText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }
  }
  try {
    return formatDecimal(Decimal::fromDouble(value, decimals_));
  } catch (const std::exception&) {  // not a number, or too large for any width
    return std::string(static_cast<std::size_t>(width_), '#');
  }
}

// Rounds first, then joins sign, grouped integer part and fraction, and fits the width last. With
// "@n10.2", -1234.5 becomes the digits 1234.50, then 1,234.50, then -1,234.50, which has 9
// characters and gets one blank in front.
std::string Picture::formatDecimal(const Decimal& value) const {
  if (kind_ != Kind::Number) return formatNumber(value.toDouble());
  const auto width = static_cast<std::size_t>(width_);
  Decimal shown;
  try {
    shown = value.rescaled(decimals_);
  } catch (const std::overflow_error&) {
    return std::string(width, '#');
  }
  // Tested after rounding, so 0.004 shown with two decimals counts as zero too.
  if (blankWhenZero_ && shown.units() == 0) return {};
  std::string digits = shown.toString();
  // The sign is set aside so that grouping and zero filling work on digits alone.
  const std::string sign = digits[0] == '-' ? "-" : "";
  digits.erase(0, sign.size());
  const std::size_t point = digits.find('.');
  const std::string fraction = point == std::string::npos ? "" : digits.substr(point);
  std::string body = digits.substr(0, point);
  if (grouping_) body = grouped(body);
  body += fraction;
  // The zeros go between sign and digits: -42 in "@n06" has 1 + 2 characters, so three zeros make
  // it -00042.
  if (zeroFilled_ && sign.size() + body.size() < width) body.insert(0, width - sign.size() - body.size(), '0');
  const std::string text = sign + body;
  // The whole field turns to '#', because a number with digits cut off would read as a different
  // one.
  if (text.size() > width) return std::string(width, '#');
  return std::string(width - text.size(), ' ') + text;
}

std::string Picture::formatDate(long day) const {
  if (day == 0) return {};
  // The range is checked before the day number is split into day, month and year.
  if (day < 0 || day > openEndDate()) return std::string(static_cast<std::size_t>(width_), '#');
  const DateStyle& style = dateStyle(style_);
  const std::string d = zeroPadded(dayOf(day), 2);
  const std::string m = zeroPadded(monthOf(day), 2);
  const std::string y = style.longYear ? zeroPadded(yearOf(day), 4) : zeroPadded(yearOf(day) % 100, 2);
  const std::string sep(1, separator_);
  switch (style.order) {
    case Order::MonthDayYear: return m + sep + d + sep + y;
    case Order::DayMonthYear: return d + sep + m + sep + y;
    case Order::YearMonthDay: break;
  }
  return y + sep + m + sep + d;
}

// Hours past 23 (elapsed times) show as they are in the 24-hour styles.
std::string Picture::formatTime(long time) const {
  if (time == 0) return {};
  if (time < 0) return std::string(static_cast<std::size_t>(width_), '#');
  const TimeStyle& style = timeStyle(style_);
  // A time counts hundredths of a second starting from 1 at midnight, which leaves 0 free to mean
  // no time. 4530001 gives 4530000 hundredths: 12 hours, then 4530000 / 6000 % 60 = 35 minutes, so
  // 12:35:00.
  const long hundredths = time - 1;
  long hours = hundredths / 360000;
  std::string suffix;
  if (style.twelveHour) {
    // With AM and PM the hours wrap after a day. The suffix must be chosen before the next step
    // folds 13 to 1 and 0 to 12.
    hours %= 24;
    suffix = hours >= 12 ? "PM" : "AM";
    hours = hours % 12 == 0 ? 12 : hours % 12;
  }
  const std::string sep = style.separated ? std::string(1, separator_) : "";
  // Parts smaller than the last field shown are dropped, not rounded up.
  std::string text = zeroPadded(hours, 2) + sep + zeroPadded(hundredths / 6000 % 60, 2);
  if (style.seconds) text += sep + zeroPadded(hundredths / 100 % 60, 2);
  return text + suffix;
}

namespace {

// What a user typed as sign, digits and point, without grouping commas ("0" when blank).
std::optional<std::string> plainNumber(std::string_view input) {
  const std::string s = trim(input);
  if (s.empty()) return "0";
  std::string plain;
  std::size_t i = 0;
  if (s[0] == '-' || s[0] == '+') {
    // A '+' is accepted but not copied, since from_chars in parseNumber() does not take one.
    if (s[0] == '-') plain += '-';
    ++i;
  }
  bool seenPoint = false, seenDigit = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    // A comma is skipped only before the point and between two digits. Groups of three are not
    // required, so "1,2" reads as 12.
    const bool betweenDigits = i > 0 && isDigit(s[i - 1]) && i + 1 < s.size() && isDigit(s[i + 1]);
    if (isDigit(c)) {
      plain += c;
      seenDigit = true;
    } else if (c == ',' && !seenPoint && betweenDigits) {
      continue;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      plain += c;
    } else {
      return std::nullopt;
    }
  }
  // Refuses a sign or a point standing alone.
  if (!seenDigit) return std::nullopt;
  return plain;
}

}  // namespace

std::optional<Decimal> Picture::parseDecimal(std::string_view input) const {
  const auto plain = plainNumber(input);
  if (!plain) return std::nullopt;
  // A number picture keeps the places it shows; any other keeps every place typed.
  const std::size_t point = plain->find('.');
  // Outside number pictures the places are counted from the text: "1.25" has 4 characters with the
  // point at index 1, so 4 - 1 - 1 = 2. The cap of 18 matches the limit in parse().
  const int places = kind_ == Kind::Number ? decimals_
                     : point == std::string::npos ? 0
                                                  : std::min(18, static_cast<int>(plain->size() - point - 1));
  return Decimal::parse(*plain, places);
}

std::optional<double> Picture::parseNumber(std::string_view input) const {
  // A number picture reads through parseDecimal(), so the double is made from the value at the
  // picture's own places. Other kinds convert the text directly.
  if (kind_ == Kind::Number) {
    const auto exact = parseDecimal(input);
    return exact ? std::optional<double>(exact->toDouble()) : std::nullopt;
  }
  const auto plain = plainNumber(input);
  if (!plain) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(plain->data(), plain->data() + plain->size(), value);
  if (error != std::errc() || end != plain->data() + plain->size()) return std::nullopt;
  return value;
}

std::optional<long> Picture::parseDate(std::string_view input) const {
  const std::string s = trim(input);
  // Blank input is valid and gives 0, which formatDate() shows as an empty text again.
  if (s.empty()) return 0L;
  const DateStyle& style = dateStyle(style_);
  auto groups = digitGroups(s);
  if (!groups) return std::nullopt;
  // One group means the date was typed without separators. Eight digits hold a four-digit year, at
  // the front or the end as the style says: "05032024" in style 6 is cut into 05, 03 and 2024.
  // With six digits all parts have two, so the order does not matter yet.
  if (groups->size() == 1) {
    const std::string digits = groups->front();
    const bool yearFirst = style.order == Order::YearMonthDay;
    if (digits.size() == 8) {
      groups = yearFirst ? cutDigits(digits, {4, 2, 2}) : cutDigits(digits, {2, 2, 4});
    } else if (digits.size() == 6) {
      groups = cutDigits(digits, {2, 2, 2});
    } else {
      return std::nullopt;
    }
  }
  if (groups->size() != 3) return std::nullopt;
  // Positions of day, month and year in the order of the style.
  const std::array<std::size_t, 3> at = style.order == Order::DayMonthYear   ? std::array<std::size_t, 3>{0, 1, 2}
                                        : style.order == Order::MonthDayYear ? std::array<std::size_t, 3>{1, 0, 2}
                                                                             : std::array<std::size_t, 3>{2, 1, 0};
  const auto& g = *groups;
  const std::string& dayText = g[at[0]];
  const std::string& monthText = g[at[1]];
  const std::string& yearText = g[at[2]];
  const auto year = yearFromDigits(yearText);
  const auto month = twoDigitNumber(monthText);
  const auto day = twoDigitNumber(dayText);
  // The order of the tests matters: the optionals are checked before they are read, and the month
  // is known to be 1 to 12 before daysInMonth() gets it.
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*month, *year))
    return std::nullopt;
  const long result = makeDate(*month, *day, *year);
  // 0 stands for blank input, so a typed date must not be returned as 0.
  if (result == 0) return std::nullopt;
  return result;
}

std::optional<long> Picture::parseTime(std::string_view input) const {
  std::string s = upper(trim(input));
  if (s.empty()) return 0L;
  char meridiem = 0;
  // A bare "AM" or "PM" keeps its letters here and is then refused by digitGroups().
  if (s.size() > 2 && s.back() == 'M' && (s[s.size() - 2] == 'A' || s[s.size() - 2] == 'P')) {
    meridiem = s[s.size() - 2];
    s = trim(s.substr(0, s.size() - 2));
  }
  auto groups = digitGroups(s);
  if (!groups) return std::nullopt;
  // One or two digits are left whole and count as the hour alone, so "9" means 9:00.
  if (groups->size() == 1 && groups->front().size() > 2) {
    const std::string digits = groups->front();
    if (digits.size() > 6) return std::nullopt;
    // An odd number of digits means an hour of one digit: "930" gives 2 - 1 = 1, so 9 and 30,
    // while "0930" gives 09 and 30.
    const std::size_t hourDigits = 2 - digits.size() % 2;
    groups = digits.size() > 4 ? cutDigits(digits, {hourDigits, 2, 2}) : cutDigits(digits, {hourDigits, 2});
  }
  if (groups->size() > 3) return std::nullopt;
  std::vector<int> fields;
  for (const std::string& g : *groups) {
    const auto value = twoDigitNumber(g);
    if (!value) return std::nullopt;
    fields.push_back(*value);
  }
  // Minutes and seconds that were not typed become 0, so the fields below can be read without a
  // size check.
  fields.resize(3, 0);
  int hours = fields[0];
  if (meridiem != 0) {
    if (hours < 1 || hours > 12) return std::nullopt;
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12
    // and 3 PM gives 15.
    hours = hours % 12 + (meridiem == 'P' ? 12 : 0);
  }
  // Typed times stay within one day, although formatTime() also shows longer elapsed times.
  if (hours > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
  return makeTime(hours, fields[1], fields[2]);
}

}  // namespace qt1cv
