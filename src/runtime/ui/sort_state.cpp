/*
 * Converts a header sort to text and back, using field names instead of column numbers so that a
 * saved sort survives reordered columns. Both directions skip what they cannot place rather than
 * fail, so a stale text yields a shorter sort or an empty one.
 */
#include "runtime/ui/sort_state.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/core/text.h"

namespace qt1cv {

std::string sortStateText(const std::vector<SortEntry>& entries, const std::vector<std::string>& names) {
  std::string out;
  for (SortEntry e : entries) {
    std::size_t column = static_cast<std::size_t>(std::abs(e));
    // Guards the names[column - 1] below against column 0 and columns past the end.
    if (column == 0 || column > names.size()) continue;
    if (!out.empty()) out += ",";
    if (e < 0) out += "-";
    out += upper(names[column - 1]);
  }
  return out;
}

namespace {

// The column named `element` (1-based), or 0.
int columnNamed(std::string_view element, const std::vector<std::string>& names) {
  std::string wanted = upper(trim(element));
  // A lone "-" or "+" ends up here as an empty name and matches no column.
  if (wanted.empty()) return 0;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!names[i].empty() && upper(names[i]) == wanted) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

std::vector<SortEntry> parseSortState(std::string_view text, const std::vector<std::string>& names) {
  std::vector<SortEntry> entries;
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view element = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    std::size_t first = element.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    element.remove_prefix(first);
    bool descending = element.front() == '-';
    if (element.front() == '-' || element.front() == '+') element.remove_prefix(1);
    int column = columnNamed(element, names);
    if (column == 0) continue;
    // The first mention wins: "A,-A" gives column A once, ascending.
    bool named = std::any_of(entries.begin(), entries.end(), [column](SortEntry e) { return std::abs(e) == column; });
    if (!named) entries.push_back(descending ? -column : column);
  }
  return entries;
}

}  // namespace qt1cv
