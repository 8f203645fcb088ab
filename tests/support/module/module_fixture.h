// The fixture of the module's window tests: a fresh database of either driver, the real
// framework library over it with the test's user signed on as administrator, and the test
// display, through which each test acts as a user.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <string>

#include "runtime/ui/framework_services.h"
#include "runtime/ui/test_display.h"
#include "support/db_fixture.h"

namespace qt1cv {

class FileManager;

// Adds the row in the file's buffer through the calling thread's file manager (opened for the
// add); the test fails when the row is refused.
void addRow(FileManager& file);
// The same for a row set by `fill` on the cleared buffer.
void addRow(FileManager& file, const std::function<void()>& fill);

class ModuleTest : public DbTest {
 protected:
  void SetUp() override;
  // Closes every data file the test opened on its own thread.
  void TearDown() override;

  // Signs on as `user` of `group`, who holds exactly the rights given per procedure name; every
  // other procedure is refused.
  void actAs(const std::string& user, const std::string& group, const std::map<std::string, RightsFlags>& rights);
  // Back to the administrator who created the database.
  void actAsAdministrator();

  // Runs `procedure` on a thread of its own as a caller does: `prepare` (positions the caller's
  // buffers), GlobalRequest = `request`, the call; its GlobalResponse lands in `response`.
  TestDisplay::Run runRequest(int request, std::function<void()> prepare, std::function<void()> procedure);
  // Closes a lookup window with its close button, or chooses row `row` of its first list with
  // "&Seleccionar"; then waits until the window `back` that called it takes input again.
  void closeLookup(const std::string& lookup, const std::string& back);
  void chooseInLookup(const std::string& lookup, int row, const std::string& back);
  // Presses "Aceptar" (`ok`) on a form whose record another user saved since the form read it:
  // the save is refused with the message that says so, and the form stays open.
  void refusedAsChangedMeanwhile(WindowDriver& form, const std::string& ok = "?OK");

  // Sets the configuration variable `name` (VSV) to `value`, as an administrator does.
  static void setVariable(const std::string& name, const std::string& value);
  // Hides the row `code` of the kind `kind` (a trade, a concept...) from the users of `group`,
  // as an administrator does.
  static void hideRowFrom(const std::string& group, const std::string& kind, const std::string& code);

  std::string administrator;
  TestDisplay ui;
  std::atomic<int> response{0};
};

}  // namespace qt1cv
