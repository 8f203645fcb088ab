// The code page of the record images: Windows-1252, one byte per character. Texts in the
// program are UTF-8; they are converted when they enter or leave a record image, so that a
// field of n bytes holds n characters whatever the letters.
#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace qt1cv {

// The image of a text: each character that the code page cannot hold becomes '?'. Bytes that
// are not UTF-8 are taken as code page bytes already.
std::string toCodePage(std::string_view utf8);
// The same written to `out`, at most `room` bytes (the characters beyond are left out); returns
// the bytes written.
std::size_t toCodePageInto(std::string_view utf8, char* out, std::size_t room);
// The text of an image.
std::string fromCodePage(std::string_view image);
void appendFromCodePage(std::string& out, std::string_view image);
// True when `s` is well-formed UTF-8 throughout (no stray, overlong or surrogate sequence).
bool isUtf8(std::string_view s);
// The length of the leading run of plain ASCII bytes of `text` (the same in an image and in UTF-8).
// Eight bytes at a time: a word with no high bit set is all ASCII. Inline, as every text written
// to or bound from an image is checked.
inline std::size_t asciiPrefix(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t n = 0;
  for (std::uint64_t word; n + sizeof word <= text.size(); n += sizeof word) {
    std::memcpy(&word, text.data() + n, sizeof word);
    if (word & kHighBits) break;
  }
  while (n < text.size() && static_cast<unsigned char>(text[n]) < 0x80) ++n;
  return n;
}
// The first character of `utf8` that an image cannot hold (a NUL, or one outside the code page),
// as UTF-8; nullopt when every character fits.
std::optional<std::string> firstUnstorable(std::string_view utf8);

}  // namespace qt1cv
