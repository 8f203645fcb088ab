// The employee forms are reachable from the host by their exported names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "module/frame/exports.h"

namespace qt1cv {
namespace {

TEST(EmployeeFormExports, EveryFormIsInTheExportTable) {
  std::size_t count = 0;
  const ExportEntry* entries = qt1cv_exports(&count);
  std::set<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.insert(entries[i].name);
  for (const char* name : {"QT1CV:FRMEMPV@F", "QT1CV:FRMEMPVCNV@F", "QT1CV:FRMEMPZ@F"})
    EXPECT_TRUE(names.count(name)) << name;
}

}  // namespace
}  // namespace qt1cv
