// libFuzzer target for the sort state text of the header sort: any text, of any length, is read
// without crashing, hanging or growing; what it yields names each sortable column at most once,
// and the text written from it reads back to the same sort.
//
//   scripts/fuzz-sort-state.sh [seconds]
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/sort_state.h"

namespace {

// The trade catalogue's columns: a blank name for one that cannot be sorted.
const std::vector<std::string> kNames = {"OFI:OFICIO", "OFI:DESCRIPCION", "OFI:NRO_PLAZAS", "OFI:OCUPADAS",
                                         "",           "OFI:PORC1",       "OFI:PORC2"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<qt1cv::SortEntry> entries = qt1cv::parseSortState(text, kNames);
  std::set<int> columns;
  for (qt1cv::SortEntry e : entries) {
    int column = std::abs(e);
    if (column < 1 || column > static_cast<int>(kNames.size()) || kNames[column - 1].empty()) std::abort();
    if (!columns.insert(column).second) std::abort();
  }
  if (entries.size() > kNames.size()) std::abort();
  std::string written = qt1cv::sortStateText(entries, kNames);
  if (qt1cv::parseSortState(written, kNames) != entries) std::abort();
  return 0;
}
