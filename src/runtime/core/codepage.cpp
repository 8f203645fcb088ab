#include "runtime/core/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace qt1cv {

namespace {

// Characters of the bytes 0x80..0x9F; the five bytes Windows-1252 leaves free stand for the C1
// controls of the same number, so that every byte reads back as it was written.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Beyond anything four UTF-8 bytes can decode to (0x1FFFFF), so it cannot be mistaken for a
// character.
constexpr char32_t kInvalid = 0xFFFFFFFF;

char32_t characterOf(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// U+20AC is found at index 0 and gives 0x80, while U+0080 is not in the table and gives nullopt.
std::optional<unsigned char> byteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

// Decodes the UTF-8 sequence at `pos` and moves past it; an invalid sequence is one byte,
// answered as kInvalid.
char32_t nextCharacter(std::string_view s, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  // The lead byte's high bits give the length; 0 marks a continuation byte or a lead that starts
  // no sequence of up to four bytes.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || pos + static_cast<std::size_t>(length) > s.size()) {
    ++pos;
    return kInvalid;
  }
  // The mask drops the length bits: for C3 A9 the lead leaves 3, and the next byte makes it (3 <<
  // 6) | 0x29 = 0xE9.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) {
      // Moves past the lead byte alone, so the byte that broke the sequence is decoded again on
      // its own.
      ++pos;
      return kInvalid;
    }
    c = (c << 6) | (next & 0x3F);
  }
  pos += static_cast<std::size_t>(length);
  return c;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::size_t toCodePageInto(std::string_view utf8, char* out, std::size_t room) {
  // A leading run of ASCII is the same bytes in both.
  std::size_t written = std::min(asciiPrefix(utf8), room);
  if (written > 0) std::memcpy(out, utf8.data(), written);  // an empty text may have no data at all
  for (std::size_t pos = written; pos < utf8.size() && written < room;) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {  // the same byte in both
      out[written++] = utf8[pos++];
      continue;
    }
    const std::size_t at = pos;
    const char32_t c = nextCharacter(utf8, pos);
    out[written++] = c == kInvalid ? utf8[at] : static_cast<char>(byteOf(c).value_or('?'));
  }
  return written;
}

std::string toCodePage(std::string_view utf8) {
  // One byte per input byte is room enough, since every step of toCodePageInto reads at least one
  // byte and writes exactly one.
  std::string out(utf8.size(), '\0');
  out.resize(toCodePageInto(utf8, out.data(), out.size()));
  return out;
}

void appendFromCodePage(std::string& out, std::string_view image) {
  for (char b : image) appendUtf8(out, characterOf(static_cast<unsigned char>(b)));
}

std::string fromCodePage(std::string_view image) {
  std::string out;
  // A lower bound: bytes from 0x80 up grow to two or three in UTF-8.
  out.reserve(image.size());
  appendFromCodePage(out, image);
  return out;
}

bool isUtf8(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t at = pos;
    const char32_t c = nextCharacter(s, pos);
    if (c == kInvalid || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    std::string shortest;
    appendUtf8(shortest, c);
    if (shortest.size() != pos - at) return false;  // an overlong form
  }
  return true;
}

std::optional<std::string> firstUnstorable(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t at = pos;
    const char32_t c = nextCharacter(utf8, pos);
    if (c == 0 || (c != kInvalid && !byteOf(c))) return std::string(utf8.substr(at, pos - at));
  }
  return std::nullopt;
}

}  // namespace qt1cv
