// The structure, concept and variable procedures are reachable from the host by their exported names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "module/frame/exports.h"

namespace qt1cv {
namespace {

TEST(ConceptExports, EveryProcedureIsInTheExportTable) {
  std::size_t count = 0;
  const ExportEntry* entries = qt1cv_exports(&count);
  std::set<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.insert(entries[i].name);
  for (const char* name : {"QT1CV:FRMCVRV@F", "QT1CV:DUPCVRV@F", "QT1CV:SLCCVRV@F", "QT1CV:FRMCPTVG@F", "QT1CV:FRMCPTV@F",
                           "QT1CV:BRWCPTV@F", "QT1CV:BRWCPTVCNV@F", "QT1CV:SLCCPTVCNV@F", "QT1CV:FRMCCOV@F",
                           "QT1CV:FRMCCOVN@F", "QT1CV:BRWCCOV@F", "QT1CV:BRWCCOVCNV@F"})
    EXPECT_TRUE(names.count(name)) << name;
}

}  // namespace
}  // namespace qt1cv
