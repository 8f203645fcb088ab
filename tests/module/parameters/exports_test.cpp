// The parameter tables' procedures are reachable from the host by their exported names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "module/frame/exports.h"

namespace qt1cv {
namespace {

TEST(ParameterExports, EveryProcedureIsInTheExportTable) {
  std::size_t count = 0;
  const ExportEntry* entries = qt1cv_exports(&count);
  std::set<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.insert(entries[i].name);
  for (const char* name : {"QT1CV:BRWCNVR@F", "QT1CV:FRMCNVR@F", "QT1CV:FRMCNVRCNV@F", "QT1CV:BRWCNVA@F",
                           "QT1CV:FRMCNVA@F", "QT1CV:SLCARTRLP@F", "QT1CV:BRWCNVS@F", "QT1CV:FRMCNVS@F",
                           "QT1CV:BRWCNVO@F", "QT1CV:FRMCNVO@F", "QT1CV:SLCOFI@F"})
    EXPECT_TRUE(names.count(name)) << name;
}

}  // namespace
}  // namespace qt1cv
