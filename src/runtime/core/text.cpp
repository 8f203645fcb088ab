/*
 * Clips, pads, cuts and compares UTF-8 text by character. A character is counted at each byte that
 * is not a continuation byte; offsetOf turns a character number into a byte offset, and cutToWidth
 * and sub cut only at such offsets. Blank means the space alone, so a tab counts as text.
 */
#include "runtime/core/text.h"

#include <algorithm>

namespace qt1cv {

std::string clip(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

std::string trim(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return clip(s.substr(b));
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // Latin-1 supplement lower-case letters U+00E0..U+00FE (except U+00F7).
      unsigned char d = static_cast<unsigned char>(out[i + 1]);
      // Both cases share the lead byte C3 and differ by 0x20 in the second: é (C3 A9) becomes É
      // (C3 89). ß and ÿ fall outside the range and stay as they are.
      if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
      ++i;
    }
  }
  return out;
}

namespace {

bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Byte offset of the character numbered `n` from 0 (the size of `s` when it has fewer).
std::size_t offsetOf(std::string_view s, std::size_t n) {
  // n drops only at bytes that start a character: in "añb", n = 2 gives offset 3, as ñ takes two
  // bytes.
  for (std::size_t i = 0; i < s.size(); ++i)
    if (startsCharacter(s[i]) && n-- == 0) return i;
  return s.size();
}

}  // namespace

std::size_t characterCount(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), startsCharacter));
}

std::string cutToWidth(std::string_view s, std::size_t width) {
  // Text never has more characters than bytes, so this needs no counting.
  if (s.size() <= width) return std::string(s);
  return std::string(s.substr(0, offsetOf(s, width)));
}

std::string padToWidth(std::string_view s, std::size_t width) {
  std::string out = cutToWidth(s, width);
  // After the cut the count is at most width, so the unsigned subtraction cannot wrap.
  out.append(width - characterCount(out), ' ');
  return out;
}

std::string sub(std::string_view s, int start, int length) {
  if (length <= 0 || start < 1) return {};
  // Offsets past the end become the size, so sub("abc", 3, 5) gives "c" and a start of 4 gives an
  // empty text.
  const std::size_t begin = offsetOf(s, static_cast<std::size_t>(start - 1));
  const std::size_t end = offsetOf(s, static_cast<std::size_t>(start - 1) + static_cast<std::size_t>(length));
  return std::string(s.substr(begin, end - begin));
}

bool isBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

std::string replaceAll(std::string_view s, char from, char to) {
  std::string out(s);
  std::replace(out.begin(), out.end(), from, to);
  return out;
}

bool sameText(std::string_view a, std::string_view b) { return clip(a) == clip(b); }

}  // namespace qt1cv
