// The quote windows are reachable from the host by their exported names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "module/frame/exports.h"

namespace qt1cv {
namespace {

TEST(QuoteExports, EveryQuoteWindowIsInTheExportTable) {
  std::size_t count = 0;
  const ExportEntry* entries = qt1cv_exports(&count);
  std::set<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.insert(entries[i].name);
  for (const char* name : {"QT1CV:FRMCNVZ@F", "QT1CV:BRWCNVZ@F", "QT1CV:SLCCNVZ@Fsb", "QT1CV:WINGESTIONCNV@F",
                           "QT1CV:FRMCNVZO@F", "QT1CV:BRWCNVZO@F"})
    EXPECT_TRUE(names.count(name)) << name;
}

}  // namespace
}  // namespace qt1cv
