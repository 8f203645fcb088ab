// The text form of a header sort (the sort state saved between openings of a window):
// the sort's columns in priority order, separated by ",", each the column's queue field name in
// upper case, preceded by "-" when it sorts descending ("OFI:DESCRIPCION,-OFI:OFICIO").
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qt1cv {

// One column of a header sort: its list column (1-based), negative when it sorts descending.
using SortEntry = int;

// The state text of `entries`; `names` holds each list column's field name (index 0 = column 1).
std::string sortStateText(const std::vector<SortEntry>& entries, const std::vector<std::string>& names);

// The entries a state text names. Each element is matched, upper-cased and trimmed, with the
// names of the columns that can be sorted (`names`, blank for a column that cannot), in column
// order; an element that matches none, or a column already named, is skipped. A text of any
// length is read whole.
std::vector<SortEntry> parseSortState(std::string_view text, const std::vector<std::string>& names);

}  // namespace qt1cv
