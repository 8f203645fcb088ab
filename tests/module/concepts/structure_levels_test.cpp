// The company's structure levels shared by the forms of every thread: a reload never shows another
// thread a half-filled queue, and two forms checking codes at once each get their own level's code.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "module/concepts/concepts.h"
#include "module/concepts/concepts_fixture.h"
#include "module/concepts/structure_levels.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/data/database.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;

class StructureLevelsTest : public ConceptsTest {
 protected:
  static void reload() {
    Window w("levels");
    StructureLevels(w).Reload();
  }
};

TEST_P(StructureLevelsTest, AReloadOnAnotherThreadNeverShowsAHalfFilledQueue) {
  reload();
  std::atomic<bool> stop{false};
  std::atomic<long> wrong{0};
  std::vector<std::thread> loaders;
  for (int t = 0; t < 2; ++t)
    loaders.emplace_back([&] {
      for (int i = 0; i < 30; ++i) reload();
      Database::closeThreadConnection();
    });
  std::thread reader([&] {
    while (!stop) {
      long n = GLO.QCL.lock()->records();
      if (n != 3 || !StructureLevels::Find("Nivel")) ++wrong;
    }
  });
  for (auto& t : loaders) t.join();
  stop = true;
  reader.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(GLO.QCL.lock()->records(), 3);
}

TEST_P(StructureLevelsTest, TwoFormsOnTwoThreadsEachGetTheirOwnLevelsCode) {
  auto open = [this] {
    return runRequest(InsertRecord, [] { positionConcept("C001", "0100"); }, FrmCVRV);
  };
  auto first = open();
  auto a = ui.waitWindow(kVariableForm);
  a.chooseRow("?CVRV:RELACION", relationRow("CC"));
  a.type("?CVRV:ARGUMENTO", "C900");  // another company's code: the cost-centre lookup opens
  auto aLookup = ui.waitWindow(kCompanyCodes);

  auto second = open();  // reloads the levels while the first form's check is under way
  std::optional<WindowDriver> b = ui.waitWindow(kVariableForm);  // the newest: the first form waits on its lookup
  ASSERT_NE(b->state().thread, a.state().thread);
  b->chooseRow("?CVRV:RELACION", relationRow("DE"));
  b->type("?CVRV:ARGUMENTO", "D99");
  auto bLookup = ui.waitWindow(kGeneralCodes);
  EXPECT_EQ(GLO.INDICE.clip(), "Depto");
  EXPECT_EQ(bLookup.column("?Browse:1", 1), (Lines{"D10", "D20"}));

  EXPECT_EQ(aLookup.column("?Browse:1", 1), (Lines{"C100", "C200"}));
  aLookup.chooseRow("?Browse:1", 2);
  aLookup.press("?Select:2");
  EXPECT_EQ(a.text("?CVRV:ARGUMENTO"), "C200");
  a.press("?Button4");  // its own level again, whatever the other form left in GLO:INDICE
  auto again = ui.waitWindow(kCompanyCodes);
  EXPECT_EQ(again.column("?Browse:1", 1), (Lines{"C100", "C200"}));
  again.press("?Close");

  bLookup.chooseRow("?Browse:1", 1);
  bLookup.press("?Select:2");
  EXPECT_EQ(b->text("?CVRV:ARGUMENTO"), "D10");
  a.press("?Cancel");
  b->press("?Cancel");
  first.join();
  second.join();
  EXPECT_EQ(GLO.QCL.lock()->records(), 3);
}

QT1CV_INSTANTIATE_DB_SUITE(StructureLevelsTest);

}  // namespace
}  // namespace qt1cv
