// Sign-on, rights, rules and the audit log of the framework library, over both drivers.
#include <gtest/gtest.h>

#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "platform/framework/tables.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

using namespace krf;

class FrameworkTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    SignOn s = signOn();
    ASSERT_TRUE(s.accepted) << s.message;
    admin = s.user;
  }
  void actAs(const std::string& user) { KRF.USUARIO = user; }
  std::string admin;
};

TEST_P(FrameworkTest, TheCreatorOfANewDatabaseIsItsAdministratorWithEveryRight) {
  EXPECT_EQ(KRF.USUARIO.clip(), admin);
  EXPECT_EQ(GLO.USUARIO.clip(), admin);
  EXPECT_TRUE(currentUserIsAdmin());
  ASSERT_TRUE(O_VERIFI(admin, kApplication, "Qt1cv:BrwCNV"));
  // Each flag is 1 when granted, so a sum of 3 means that all three are.
  EXPECT_EQ(KRF.A_ADI + KRF.A_MOD + KRF.A_BOR, 3);
  EXPECT_EQ(KRF.A_VERONLY, 0);
}

TEST_P(FrameworkTest, RightsComeFromTheUsersGroupAndAProcedureWithoutEntryIsRefused) {
  ASSERT_TRUE(addUser("clerk", "CAJA", false).ok);
  // The flags fill A_ADI, A_MOD, A_BOR and A_VERONLY in that order, so only A_MOD is 1 below.
  ASSERT_TRUE(grantRights("CAJA", "Qt1cv:BrwCNV", false, true, false, false).ok);
  EXPECT_TRUE(O_VERIFI("clerk", kApplication, "Qt1cv:BrwCNV"));
  EXPECT_EQ(KRF.A_ADI, 0);
  EXPECT_EQ(KRF.A_MOD, 1);
  EXPECT_EQ(KRF.A_BOR, 0);
  // CAJA has no entry for this procedure, which refuses entry altogether; an unknown user is
  // refused in the same way.
  EXPECT_FALSE(O_VERIFI("clerk", kApplication, "Qt1cv:frmCNV"));
  EXPECT_FALSE(O_VERIFI("nobody", kApplication, "Qt1cv:BrwCNV"));
}

TEST_P(FrameworkTest, OnlyAnAdministratorDefinesUsersRightsAndRules) {
  ASSERT_TRUE(addUser("clerk", "CAJA", false).ok);
  actAs("clerk");
  // Here the clerk tries to make himself an administrator, so changing one's own record is refused
  // as well.
  EXPECT_FALSE(addUser("clerk", "ADM", true).ok);
  EXPECT_FALSE(grantRights("CAJA", "Qt1cv:BrwCNV", true, true, true, false).ok);
  EXPECT_FALSE(setControlRule("Qt1cv:BrwCNV", "?Delete:3", "CAJA", "1", " ").ok);
  EXPECT_TRUE(auditEntries("CNVLOG").empty());
}

TEST_P(FrameworkTest, TheControlRuleSwitchIsASettingOfTheProcedureNotTheRowsItHas) {
  // A procedure's first rule also turns its switch on. Once the switch has been set to off, adding
  // a rule no longer moves it, yet LEERSCC still answers the stored rule: the reader does not look
  // at the switch.
  ASSERT_TRUE(setControlRule("Qt1cv:BrwCNV", "?Delete:3", "CAJA", "1", "d").ok);
  ASSERT_EQ(LEERSPR(kApplication, "Qt1cv:BrwCNV"), "1") << "the first rule switches the rules on";
  ASSERT_TRUE(setControlRuleSwitch("Qt1cv:BrwCNV", false).ok);
  EXPECT_EQ(LEERSPR(kApplication, "Qt1cv:BrwCNV"), " ") << "off, although a rule exists";
  ASSERT_TRUE(setControlRule("Qt1cv:BrwCNV", "?Insert:3", "CAJA", "1", " ").ok);
  EXPECT_EQ(LEERSPR(kApplication, "Qt1cv:BrwCNV"), " ") << "another rule leaves the switch as it was set";
  EXPECT_EQ(LEERSCC(kApplication, "Qt1cv:BrwCNV", "?Insert:3", "CAJA"), "1 ");
  ASSERT_TRUE(setControlRuleSwitch("Qt1cv:SlcCnv", true).ok);
  EXPECT_EQ(LEERSPR(kApplication, "Qt1cv:SlcCnv"), "1") << "on, although no rule exists";
}

TEST_P(FrameworkTest, RulesStoredBeforeTheSwitchExistedKeepApplyingUntilItIsSet) {
  auto& f = frameworkFiles();
  f.controlRules.clear();
  f.controlRules.APLICACION = kApplication;
  f.controlRules.PROCEDIMIENTO = "Qt1cv:BrwCNVT";
  f.controlRules.CONTROL = "?Delete:3";
  f.controlRules.GRUPO = "CAJA";
  f.controlRules.MODO = "1";
  // Inserting straight into the file bypasses setControlRule, so a rule exists while no switch
  // setting does. LEERSPR then answers "1" from the rule's presence, until a stored setting takes
  // over.
  ASSERT_EQ(f.controlRulesFile.tryInsert(), Level::Benign);
  EXPECT_EQ(LEERSPR(kApplication, "Qt1cv:BrwCNVT"), "1");
  ASSERT_TRUE(setControlRuleSwitch("Qt1cv:BrwCNVT", false).ok);
  EXPECT_EQ(LEERSPR(kApplication, "Qt1cv:BrwCNVT"), " ");
}

TEST_P(FrameworkTest, WhoeverHoldsTheRightToTheSecurityDefinitionMayDefineRules) {
  ASSERT_TRUE(addUser("jefe", "JEFE", false).ok);
  ASSERT_TRUE(addUser("mira", "MIRA", false).ok);
  ASSERT_TRUE(addUser("clerk", "CAJA", false).ok);
  // The entry itself is the right: JEFE may define rules although all four flags are false. MIRA
  // has the view-only flag set, which forbids it, and CAJA has no entry at all.
  ASSERT_TRUE(grantRights("JEFE", "KRF045", false, false, false, false).ok);
  ASSERT_TRUE(grantRights("MIRA", "KRF045", false, false, false, true).ok);
  struct Case {
    const char* user;
    bool may;
  };
  // Users and grants have to be in place before this loop, since actAs gives up the
  // administrator's rights for the rest of the test.
  for (const Case& c : {Case{"jefe", true}, Case{"mira", false}, Case{"clerk", false}}) {
    actAs(c.user);
    EXPECT_EQ(setControlRule("Qt1cv:BrwCNV", "?Delete:3", "CAJA", "1", "d").ok, c.may) << c.user;
    EXPECT_EQ(setFieldRule("CNV", "?CNV:CONVENIO", "CAJA", "Codigo :", "00100").ok, c.may) << c.user;
    EXPECT_EQ(setFileSettings("CNV", "CNVLOG", '1', '0', ' ').ok, c.may) << c.user;
    EXPECT_EQ(setControlRuleSwitch("Qt1cv:BrwCNV", true).ok, c.may) << c.user;
    // Users and rights stay with the administrators.
    EXPECT_FALSE(grantRights("CAJA", "Qt1cv:BrwCNV", true, true, true, false).ok) << c.user;
    EXPECT_FALSE(addUser("otro", "CAJA", false).ok) << c.user;
  }
}

// Two groups whose names share their first letters stay two groups; a name that does not fit is
// refused, never stored cut.
TEST_P(FrameworkTest, NamesThatDoNotFitAreRefusedNeverCut) {
  // VENTAS and VENTX begin with the same four letters. If names were cut that short, ana and luis
  // would share one group and each other's rights.
  ASSERT_TRUE(addUser("ana", "VENTAS", false).ok);
  ASSERT_TRUE(addUser("luis", "VENTX", false).ok);
  ASSERT_TRUE(grantRights("VENTAS", "Qt1cv:BrwCNV", true, true, true, false).ok);
  ASSERT_TRUE(grantRights("VENTX", "Qt1cv:BrwCNVT", false, false, false, true).ok);
  EXPECT_TRUE(O_VERIFI("ana", kApplication, "Qt1cv:BrwCNV"));
  EXPECT_FALSE(O_VERIFI("ana", kApplication, "Qt1cv:BrwCNVT"));
  EXPECT_FALSE(O_VERIFI("luis", kApplication, "Qt1cv:BrwCNV"));
  ASSERT_TRUE(addUser("eva", "VENTAS-NORTE-Y-CENTR", false).ok) << "20 characters fit";
  ASSERT_TRUE(addUser("nuñez", "ÑANDÚ", false).ok);

  // Each name is one character over its limit: 21 where 20 fit, and 41 for the procedure, where 40
  // fit.
  const std::string longGroup = "VENTAS-NORTE-Y-CENTRO", longUser(21, 'u'), longProcedure(41, 'p'), longPrompt(21, 'x');
  const std::string groupRefused = "El grupo " + longGroup + " tiene 21 caracteres; caben 20";
  struct Case {
    const char* what;
    AdminResult result;
    std::string message;
  } cases[] = {
      {"group of a user", addUser("pedro", longGroup, false), groupRefused},
      {"user", addUser(longUser, "CAJA", false), "El nombre de usuario " + longUser + " tiene 21 caracteres; caben 20"},
      {"group of a grant", grantRights(longGroup, "Qt1cv:BrwCNV", true, false, false, false), groupRefused},
      {"procedure", grantRights("CAJA", longProcedure, true, false, false, false),
       "El procedimiento " + longProcedure + " tiene 41 caracteres; caben 40"},
      {"group of a control rule", setControlRule("Qt1cv:BrwCNV", "?Delete:3", longGroup, "1", " "), groupRefused},
      {"prompt of a field rule", setFieldRule("CNV", "?CNV:CONVENIO", "", longPrompt, "0"),
       "El texto " + longPrompt + " tiene 21 caracteres; caben 20"},
  };
  // The calls already ran while the array was being built; this loop only looks at their results.
  for (const auto& c : cases) {
    EXPECT_FALSE(c.result.ok) << c.what;
    EXPECT_EQ(c.result.message, c.message) << c.what;
  }
  // A refused call must leave nothing behind: pedro has no rights, and the 25 blanks mean that no
  // field rule was stored.
  EXPECT_FALSE(O_VERIFI("pedro", kApplication, "Qt1cv:BrwCNV"));
  EXPECT_EQ(LEERSFC("CNV", "?CNV:CONVENIO", ""), std::string(25, ' '));
}

TEST_P(FrameworkTest, TheLastAdministratorCannotTakeAwayHisOwnAdministration) {
  // For a user who exists, addUser changes group and administration; accepting this call would
  // leave nobody able to define users.
  AdminResult alone = addUser(admin, "ADM", false);
  EXPECT_FALSE(alone.ok);
  EXPECT_EQ(alone.message, "El usuario " + admin + " es el unico administrador: no se le puede quitar la administracion");
  EXPECT_TRUE(currentUserIsAdmin());
  ASSERT_TRUE(addUser("luis", "ADM", true).ok);
  EXPECT_TRUE(addUser(admin, "CAJA", false).ok) << "another administrator is left";
  // The loss takes effect at once, without a new sign-on.
  EXPECT_FALSE(currentUserIsAdmin());
}

TEST_P(FrameworkTest, RulesAreAnsweredInTheirLayouts) {
  EXPECT_EQ(LEERSPR(kApplication, "Qt1cv:BrwCNV"), " ");
  ASSERT_TRUE(setControlRule("Qt1cv:BrwCNV", "?Delete:3", "CAJA", "1", "d").ok);
  EXPECT_EQ(LEERSPR(kApplication, "Qt1cv:BrwCNV"), "1");
  EXPECT_EQ(LEERSPR(kApplication, "Qt1cv:BrwCNVT"), " ");
  // Two characters, the mode and then the letter; both are blank when the group has no rule for
  // the control.
  EXPECT_EQ(LEERSCC(kApplication, "Qt1cv:BrwCNV", "?Delete:3", "CAJA"), "1d");
  EXPECT_EQ(LEERSCC(kApplication, "Qt1cv:BrwCNV", "?Delete:3", "OTRO"), "  ");

  EXPECT_EQ(LEERSFL("CNV"), std::string(21, ' '));
  ASSERT_TRUE(setFileSettings("CNV", "CNVLOG", '1', '0', ' ').ok);
  // The 21 characters are the log key padded to 18 and three settings of one character each, the
  // last one blank here.
  EXPECT_EQ(LEERSFL("CNV"), "CNVLOG            10 ");
  ASSERT_TRUE(setFieldRule("CNV", "?CNV:CONVENIO", "", "Codigo :", "0 1 1").ok);
  // The 25 characters are the prompt padded to 20 and five flags, where a blank flag stays blank.
  EXPECT_EQ(LEERSFC("CNV", "?CNV:CONVENIO", ""), "Codigo :            0 1 1");
  EXPECT_EQ(LEERSFC("CNV", "?CNV:CONVENIO", "CAJA"), std::string(25, ' '));
  // Saving again replaces the rule.
  ASSERT_TRUE(setFieldRule("CNV", "?CNV:CONVENIO", "", "", "1").ok);
  // The flags "1" are padded to five, and nothing of the earlier "0 1 1" remains.
  EXPECT_EQ(LEERSFC("CNV", "?CNV:CONVENIO", ""), std::string(20, ' ') + "1    ");
}

TEST_P(FrameworkTest, AuditEntriesKeepTheirImagesInOrder) {
  // One image is all blanks and the other mostly NUL bytes, so trimming trailing blanks or
  // stopping at the first NUL would show as a changed length.
  std::string before(1500, ' '), after(1500, '\0');
  after.replace(0, 3, "ABC");
  MAKELOG("CNVLOG", "CNV", before, 9, admin, 80000, 100);
  // Apart from image and action the arguments equal those of the first call, so nothing but the
  // order of writing can put this entry second.
  MAKELOG("CNVLOG", "CNV", after, 2, admin, 80000, 100);
  auto entries = auditEntries("CNVLOG");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].action, 9);
  EXPECT_EQ(entries[0].image, before);
  EXPECT_EQ(entries[1].action, 2);
  EXPECT_EQ(entries[1].image, after);
  EXPECT_EQ(entries[1].user, admin);
}

QT1CV_INSTANTIATE_DB_SUITE(FrameworkTest);

}  // namespace
}  // namespace qt1cv
