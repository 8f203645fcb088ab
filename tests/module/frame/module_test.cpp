// The module's start-up and shutdown under a host. The once-flags belong to the process, so the
// whole life of the module is one test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "module/frame/exports.h"
#include "module/frame/module.h"
#include "platform/datamodule/files.h"
#include "platform/siblings/siblings.h"

namespace qt1cv {
namespace {

std::vector<std::string> entries() {
  std::vector<std::string> out;
  for (const auto& c : siblingCalls()) out.push_back(c.entry);
  return out;
}

std::vector<std::string> expected(const std::string& suffix) {
  std::vector<std::string> out;
  for (const auto& m : siblingModules()) out.push_back(m + suffix);
  return out;
}

TEST(ModuleLife, OnceFlagsSiblingOrderAndTheModulesOwnObjects) {
  // Before INIT, procedures report through the module's own error manager.
  ErrorClass& own = moduleErrors();
  EXPECT_EQ(&defaultErrorManager(), &own);
  INIClass& ownIni = moduleIni();

  // KILL before INIT shuts the siblings down; a second KILL does nothing.
  clearSiblingCalls();
  QT1CV_KILL();
  QT1CV_KILL();
  EXPECT_EQ(entries(), expected(":KILL"));

  // INIT with two nulls keeps the module's objects and hands the nulls on, in order.
  clearSiblingCalls();
  QT1CV_INIT(nullptr, nullptr);
  EXPECT_EQ(entries(), expected(":INIT"));
  for (const auto& c : siblingCalls()) {
    EXPECT_EQ(c.errors, nullptr);
    EXPECT_EQ(c.ini, nullptr);
  }
  EXPECT_EQ(&moduleErrors(), &own);
  EXPECT_EQ(&moduleIni(), &ownIni);
  EXPECT_EQ(Access.CNV.errors(), &own);

  // A second INIT with other objects changes nothing.
  ErrorClass hostErrors;
  INIClass hostIni("host.ini");
  clearSiblingCalls();
  QT1CV_INIT(&hostErrors, &hostIni);
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(&moduleErrors(), &own);
  EXPECT_EQ(&moduleIni(), &ownIni);
}

// The first INIT of a process, with the host's managers: every use goes through them. Run in a
// process of its own, where INIT has not been called yet.
TEST(ModuleLifeDeathTest, TheFirstInitWithTheHostsManagersRedirectsEveryUseToThem) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ErrorClass hostErrors;
        INIClass hostIni("host.ini");
        clearSiblingCalls();
        QT1CV_INIT(&hostErrors, &hostIni);
        bool handedOn = !siblingCalls().empty();
        for (const auto& c : siblingCalls()) handedOn = handedOn && c.errors == &hostErrors && c.ini == &hostIni;
        bool redirected = &moduleErrors() == &hostErrors && &moduleIni() == &hostIni &&
                          &defaultErrorManager() == &hostErrors && Access.CNV.errors() == &hostErrors;
        std::_Exit(handedOn && redirected ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Unloading shuts the translator down with the other objects: it translates nothing any more.
TEST(ModuleLifeDeathTest, UnloadingKillsTheTranslator) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        moduleTranslator().AddTranslation("&Salir", "&Exit");
        bool before = moduleTranslator().TranslateString("&Salir") == "&Exit";
        unloadModule();
        bool after = moduleTranslator().TranslateString("&Salir") == "&Salir";
        std::_Exit(before && after ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ModuleExports, TheTableNamesTheEntriesWithTheirSuffixes) {
  std::size_t count = 0;
  const ExportEntry* table = qt1cv_exports(&count);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back(table[i].name);
  EXPECT_NE(std::find(names.begin(), names.end(), "QT1CV:INIT@F10ERRORCLASS8INICLASS"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "QT1CV:KILL@F"), names.end());
}

}  // namespace
}  // namespace qt1cv
