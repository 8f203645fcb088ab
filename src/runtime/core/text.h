// Fixed-width text helpers shared by records, pictures and windows.
// Text is UTF-8; widths and positions count characters, so cutting never splits one.
#pragma once
#include <string>
#include <string_view>

namespace qt1cv {

// Trailing blanks removed (CLIP).
std::string clip(std::string_view s);
// Leading and trailing blanks removed.
std::string trim(std::string_view s);
// ASCII and Latin letters upper-cased (UPPER).
std::string upper(std::string_view s);
// Characters in `s`.
std::size_t characterCount(std::string_view s);
// At most `width` characters of `s`.
std::string cutToWidth(std::string_view s, std::size_t width);
// `s` cut to `width` characters and padded with blanks to exactly `width` characters.
std::string padToWidth(std::string_view s, std::size_t width);
// SUB(s, start, length) in characters: start counts from 1; out of range parts are empty.
std::string sub(std::string_view s, int start, int length);
// True when `s` holds nothing but blanks.
bool isBlank(std::string_view s);
// Every occurrence of `from` replaced by `to`.
std::string replaceAll(std::string_view s, char from, char to);
// Equality of fixed-width texts: trailing blanks do not count.
bool sameText(std::string_view a, std::string_view b);

}  // namespace qt1cv
