// The sort state text of a header sort: written from the sort, read back, and read safely
// whatever a saved text holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ui/sort_state.h"

namespace qt1cv {
namespace {

const std::vector<std::string> kNames = {"OFI:OFICIO", "OFI:DESCRIPCION", "OFI:NRO_PLAZAS", "", "OFI:PORC1"};

TEST(SortState, IsWrittenInPriorityOrderWithDescendingColumnsSigned) {
  EXPECT_EQ(sortStateText({2, -1}, kNames), "OFI:DESCRIPCION,-OFI:OFICIO");
  EXPECT_EQ(sortStateText({}, kNames), "");
}

TEST(SortState, IsReadBackAsWritten) {
  struct Case {
    std::string text;
    std::vector<SortEntry> entries;
  };
  const std::vector<Case> cases{
      {"OFI:DESCRIPCION,-OFI:OFICIO", {2, -1}},
      {"  +ofi:nro_plazas ,  -OFI:PORC1  ", {3, -5}},
      {"OFI:OFICIO,-OFI:OFICIO,OFI:PORC1", {1, 5}},  // a column already in the order is skipped
      {"OTRO:CAMPO,,OFI:OFICIO", {1}},               // names of no column are skipped
      {"NADA,OTRA", {}},                             // a text that names no column is ignored
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto entries = parseSortState(c.text, kNames);
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(parseSortState(sortStateText(entries, kNames), kNames), entries);
  }
}

TEST(SortState, ALongTextIsReadWholeWithoutWrapping) {
  std::string text;
  while (text.size() < 70000) text += "X:NOTHING_HERE,";
  text += "-OFI:PORC1";
  EXPECT_EQ(parseSortState(text, kNames), (std::vector<SortEntry>{-5}));
}

}  // namespace
}  // namespace qt1cv
