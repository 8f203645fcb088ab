// The fixture of the module's window tests: a fresh database of either driver, the real
// framework library over it with the test's user signed on as administrator, and the test
// display, through which each test acts as a user.
#pragma once
#include <map>
#include <string>

#include "runtime/ui/framework_services.h"
#include "runtime/ui/test_display.h"
#include "support/db_fixture.h"

namespace qt1cv {

class ModuleTest : public DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Signs on as `user` of `group`, who holds exactly the rights given per procedure name; every
  // other procedure is refused.
  void actAs(const std::string& user, const std::string& group, const std::map<std::string, RightsFlags>& rights);
  // Back to the administrator who created the database.
  void actAsAdministrator();

  std::string administrator;
  TestDisplay ui;
};

}  // namespace qt1cv
