/*
 * Scores a query by the share of its blank-separated words that occur in the text, as a whole
 * percentage rounded down: two of three words give 66. The options set beforehand decide whether
 * case counts and whether a word must stand between blanks.
 */
#include "runtime/core/fuzzy.h"

#include <sstream>

#include "runtime/core/text.h"

namespace qt1cv {

void FuzzyClass::SetOption(int o, int value) {
  if (o == IgnoreCase) ignoreCase_ = value != 0;
  if (o == WordOnly) wordOnly_ = value != 0;
}

int FuzzyClass::option(int o) const { return o == IgnoreCase ? ignoreCase_ : o == WordOnly ? wordOnly_ : 0; }

int FuzzyClass::Match(const std::string& query, const std::string& text) const {
  std::string q = ignoreCase_ ? upper(query) : query;
  std::string t = ignoreCase_ ? upper(text) : text;
  std::istringstream words(q);
  int total = 0, found = 0;
  for (std::string w; words >> w;) {
    ++total;
    bool hit = wordOnly_ ? (" " + t + " ").find(" " + w + " ") != std::string::npos : t.find(w) != std::string::npos;
    if (hit) ++found;
  }
  return total == 0 ? 0 : found * 100 / total;
}

}  // namespace qt1cv
