/*
 * Builds the state a module test starts from and offers the steps its tests share. Setup goes from
 * fresh globals to a new database, then sign-on, then the framework services; teardown closes
 * files and restores the administrator before the database goes. The current user is simply what
 * KRF holds, so switching users means rewriting its user and group. Procedures run on display
 * threads and hand their result back through the response member.
 */
#include "support/module/module_fixture.h"

#include <memory>

#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "platform/framework/tables.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/threads.h"

namespace qt1cv {

void addRow(FileManager& file) {
  file.open();
  // A refused insert returns here, before the close; in a module test, teardown closes files of
  // the data module left open this way.
  ASSERT_EQ(file.tryInsert(), Level::Benign) << file.prefix() << ": " << errorStatus().text << errorStatus().fileError;
  file.close();
}

void addRow(FileManager& file, const std::function<void()>& fill) {
  file.open();
  file.buffer().clear();
  fill();
  // Opens and closes the file a second time inside this function's own pair, so the opens nest.
  addRow(file);
  file.close();
}

namespace {

// The data module's and the framework's globals as a program starts with them (no test runs a
// procedure thread between two tests, so nothing holds them while they are made anew).
void freshGlobals() {
  // Destroying and rebuilding in place keeps each global at its address, so references to the
  // objects themselves stay usable.
  std::destroy_at(&GLO);
  std::construct_at(&GLO);
  std::destroy_at(&KRF);
  std::construct_at(&KRF);
}

}  // namespace

void ModuleTest::SetUp() {
  // Must come first: a procedure thread still running could be using the globals that the next
  // step destroys.
  ASSERT_TRUE(waitForProcedures(std::chrono::seconds(5))) << "a procedure thread of an earlier test still runs";
  freshGlobals();
  DbTest::SetUp();
  krf::SignOn s = krf::signOn();
  ASSERT_TRUE(s.accepted) << s.message;
  administrator = s.user;
  krf::installFrameworkServices();
  GlobalRequest = 0;
  GlobalResponse = 0;
}

// Files are closed while this thread's connection still exists, since the base teardown drops it.
// The loop repeats the close because a file may have been opened more than once.
void ModuleTest::TearDown() {
  // What the test itself opened on its own thread.
  for (FileManager* f : Access.all())
    while (f->isOpen()) f->close();
  actAsAdministrator();
  DbTest::TearDown();
}

void ModuleTest::actAs(const std::string& user, const std::string& group,
                       const std::map<std::string, RightsFlags>& rights) {
  // Users and rights are added as administrator, even when an earlier call left a limited user
  // signed on. KRF changes only after every grant succeeded, so a failed assertion leaves the
  // administrator in place.
  actAsAdministrator();
  ASSERT_TRUE(krf::addUser(user, group, false).ok);
  for (const auto& [procedure, f] : rights)
    ASSERT_TRUE(krf::grantRights(group, procedure, f.add, f.change, f.remove, f.viewOnly).ok);
  KRF.USUARIO = user;
  KRF.GRUPO = group;
}

TestDisplay::Run ModuleTest::runRequest(int request, std::function<void()> prepare, std::function<void()> procedure) {
  // Reset before the thread starts, so a result from an earlier run cannot be mistaken for this
  // one's.
  response = 0;
  return ui.start([this, request, prepare = std::move(prepare), procedure = std::move(procedure)] {
    if (prepare) prepare();
    // Set after the preparation, which may itself run code that changes the request.
    GlobalRequest = request;
    procedure();
    response = GlobalResponse;
  });
}

void ModuleTest::closeLookup(const std::string& lookup, const std::string& back) {
  ui.waitWindow(lookup).press("?Close");
  ui.waitWindow(back);
}

void ModuleTest::chooseInLookup(const std::string& lookup, int row, const std::string& back) {
  auto list = ui.waitWindow(lookup);
  list.chooseRow("?Browse:1", row);
  list.press("?Select:2");
  ui.waitWindow(back);
}

void ModuleTest::refusedAsChangedMeanwhile(WindowDriver& form, const std::string& ok) {
  form.press(ok);
  auto box = ui.waitMessage();
  EXPECT_EQ(box.text(),
            "Otro usuario modifico este registro despues de abrirlo. Se muestran sus cambios junto a los suyos: "
            "revise y pulse Aceptar para grabar.");
  EXPECT_EQ(box.caption(), "Revise");
  EXPECT_EQ(box.icon(), Icon::Information);
  box.answer(MessageButton::Ok);
  EXPECT_TRUE(form.isOpen());
}

void ModuleTest::actAsAdministrator() {
  KRF.USUARIO = administrator;
  KRF.GRUPO = "ADM";
}

void ModuleTest::setVariable(const std::string& name, const std::string& value) {
  if (!Access.VSV.isOpen()) Access.VSV.open();
  LEERVSV(name, 0, "", "Alfanumerica", "");
  // Clears what the call above may have left in the buffer, so the fetch depends on the name
  // alone. The fetch then loads the stored row, and the update changes just its value.
  VSV.clear();
  VSV.IDVARIABLE = name;
  ASSERT_EQ(Access.VSV.tryFetch(VSV.VSVLLAVE), Level::Benign);
  VSV.VALOR = value;
  ASSERT_EQ(Access.VSV.update(), Level::Benign);
}

void ModuleTest::hideRowFrom(const std::string& group, const std::string& kind, const std::string& code) {
  auto& f = krf::frameworkFiles();
  f.hiddenRowsFile.open();
  f.hiddenRows.clear();
  f.hiddenRows.GRUPO = group;
  f.hiddenRows.CLASE = kind;
  f.hiddenRows.CODIGO = code;
  ASSERT_EQ(f.hiddenRowsFile.insert(), Level::Benign);
  f.hiddenRowsFile.close();
}

}  // namespace qt1cv
