// The code page of the record images and the character widths of fixed-width texts.
#include <gtest/gtest.h>

#include "runtime/core/codepage.h"
#include "runtime/core/text.h"

namespace qt1cv {
namespace {

TEST(CodePageTest, EveryByteReadsBackAsItWasWritten) {
  std::string all;
  // Zero is left out because a null counts as unstorable, as the "a\0b" case below shows.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(toCodePage(fromCodePage(all)), all);
}

TEST(CodePageTest, WesternLettersAndTheEuroTakeOneByteEach) {
  struct Case {
    const char* text;
    // Some literals are split, as in "\xD1" "AND", because a hex escape would swallow the A as a
    // further digit.
    std::string image;
  } cases[] = {
      {"ÑANDÚ", "\xD1" "AND\xDA"},
      {"€ 5", "\x80 5"},
      {"“así”", "\x93" "as\xED\x94"},
      {"Œuvre Š", "\x8Cuvre \x8A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toCodePage(c.text), c.image) << c.text;
    EXPECT_EQ(fromCodePage(c.image), c.text) << c.text;
  }
}

TEST(CodePageTest, WhatTheCodePageCannotHoldIsFoundAndNeverStoredAsIs) {
  EXPECT_EQ(firstUnstorable("Ñandú € ok"), std::nullopt);
  EXPECT_EQ(firstUnstorable("Omega Ω y más"), "Ω");
  // The answer is the first offending character in full, with all its UTF-8 bytes.
  EXPECT_EQ(firstUnstorable("漢字"), "漢");
  // The explicit length keeps the null inside the string.
  EXPECT_EQ(firstUnstorable(std::string("a\0b", 3)), std::string(1, '\0'));
  EXPECT_EQ(toCodePage("aΩb"), "a?b");
}

TEST(CodePageTest, OnlyWellFormedUtf8IsTakenForUtf8) {
  const std::pair<std::string, bool> cases[] = {
      {"Ñandú € 漢 😀", true}, {"", true},
      {"\xff", false},         {"a\xe2\x82", false},       // a stray byte, a cut sequence
      {"\xc0\x80", false},     {"\xe0\x80\xaf", false},   // overlong forms
      {"\xed\xa0\x80", false}, {"\xf4\x90\x80\x80", false},  // a surrogate, beyond U+10FFFF
  };
  for (const auto& [text, wellFormed] : cases) EXPECT_EQ(isUtf8(text), wellFormed) << text;
}

// Plain ASCII is copied in runs of eight bytes: the first letter beyond ASCII may fall anywhere
// in or after a run, and the room may end before, at or after it.
TEST(CodePageTest, ALetterBeyondAsciiConvertsWhereverItFallsAndTheRoomCutsWhereItEnds) {
  for (std::size_t before = 0; before <= 17; ++before) {
    const std::string plain(before, 'a');
    const std::string text = plain + "ñb" + std::string(9, 'c');
    const std::string image = plain + "\xF1" "b" + std::string(9, 'c');
    EXPECT_EQ(asciiPrefix(text), before);
    EXPECT_EQ(asciiPrefix(image.substr(0, before)), before);
    for (std::size_t room = 0; room <= image.size() + 1; ++room) {
      std::string out(room, '#');
      std::size_t n = toCodePageInto(text, out.data(), room);
      EXPECT_EQ(out.substr(0, n), image.substr(0, room)) << before << " before, room " << room;
    }
  }
}

TEST(TextWidthTest, WidthsAndPositionsCountCharacters) {
  std::string accents;
  for (int i = 0; i < 30; ++i) accents += "é";
  EXPECT_EQ(characterCount(accents), 30u);
  // Thirty é take 60 bytes in UTF-8, so a cut by bytes would leave only 15.
  EXPECT_EQ(cutToWidth(accents + "xyz", 30), accents);
  EXPECT_EQ(cutToWidth("ÑANDÚ-0123456789ABCDEF", 20), "ÑANDÚ-0123456789ABCD");
  EXPECT_EQ(padToWidth("Año", 5), "Año  ");
  // Positions start at 1; position 6 of a five-letter text gives an empty string.
  EXPECT_EQ(sub("Ñandú y más", 3, 3), "ndú");
  EXPECT_EQ(sub("Ñandú", 6, 2), "");
}

}  // namespace
}  // namespace qt1cv
