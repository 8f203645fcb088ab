// The framework's own windows as an administrator works them: the security definition saves the
// control rules, field rules and file settings that the rule readers answer from then on; the
// procedure information shows what it was handed.
#include <gtest/gtest.h>

#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "platform/framework/windows.h"
#include "runtime/core/text.h"
#include "runtime/ui/test_display.h"
#include "support/db_fixture.h"

namespace qt1cv {
namespace {

using krf::kApplication;
using Lines = std::vector<std::string>;

// Works the framework's windows as a user would: a test starts KRF045 or O_TRAERTF through
// TestDisplay, finds the window by its caption, types and presses, and joins the run once the
// window has closed. What was saved is then checked through the LEERS readers. KRF045 takes the
// procedure from KRF.PROCESO, which SetUp fills after signing on. Edits stay in the window until
// ?OK saves them, and ?Cancel drops them.
constexpr const char* kProcedure = "Qt1cv:BrwCNV";

class SecurityDefinitionTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    krf::SignOn s = krf::signOn();
    ASSERT_TRUE(s.accepted) << s.message;
    // Kept so that a test that changes KRF.USUARIO can return to the administrator.
    administrator = s.user;
    KRF.PROCESO = kProcedure;  // as Alt+F12 leaves it
  }

  // The definition over three controls of the agreement browse and two fields of tag CNV.
  TestDisplay::Run define() {
    return ui.start([] {
      KRF045({"?Select:2", "?Insert:3", "?Delete:3"}, {{"?CNV:CONVENIO", "CNV"}, {"?CNV:DESCRIPCION", "CNV"}});
    });
  }
  WindowDriver window() { return ui.waitWindow("Definicion de Seguridad"); }

  std::string administrator;
  TestDisplay ui;
};

TEST_P(SecurityDefinitionTest, RulesSavedThroughTheWindowAreAnsweredByTheReaders) {
  auto run = define();
  auto w = window();
  EXPECT_EQ(w.text("?Procedimiento"), kProcedure);
  EXPECT_EQ(w.text("?Grupo"), "ADM");  // the administrator's own group to begin with
  EXPECT_EQ(w.column("?Controles", 1), (Lines{"?Select:2", "?Insert:3", "?Delete:3"}));
  w.type("?Grupo", "CAJA");
  w.chooseRow("?Controles", 3);
  w.type("?Modo", "1");
  w.type("?Letra", "d");
  // chooseRow counts from 1 but the vector from 0, so row 3 is element 2.
  EXPECT_EQ(w.rows("?Controles")[2], (Lines{"?Delete:3", "1", "d"}));

  w.selectTab("?CurrentTab", "Campos");
  EXPECT_EQ(w.column("?Campos", 1), (Lines{"?CNV:CONVENIO", "?CNV:DESCRIPCION"}));
  w.chooseRow("?Campos", 2);
  w.type("?Texto", "Nombre :");
  w.press("?Oculto");
  // The last five columns are the flags in their stored order. ?Oculto is the fourth, which is why
  // LEERSFC ends in "00010" after saving.
  EXPECT_EQ(w.rows("?Campos")[1], (Lines{"?CNV:DESCRIPCION", "CNV", "Nombre :", "No", "No", "No", "Si", "No"}));
  EXPECT_EQ(w.text("?ArchivoTag"), "CNV");
  w.type("?LlaveLog", "CNVLOG");
  w.press("?ReglasActivas");
  // Together with the press before it, this sets the first two file settings to 1; the third is
  // stored as 0, giving "110" after the padded log key.
  w.press("?ReglasPorGrupo");
  // Read while the window is still open, since only then does it show that typing alone stores
  // nothing.
  EXPECT_EQ(LEERSPR(kApplication, kProcedure), " ") << "nothing is written before Guardar";
  w.press("?OK");
  run.join();

  EXPECT_EQ(LEERSPR(kApplication, kProcedure), "1");
  EXPECT_EQ(LEERSCC(kApplication, kProcedure, "?Delete:3", "CAJA"), "1d");
  // The rule belongs to CAJA, the group typed in; ADM, which the window showed at first, gets
  // none.
  EXPECT_EQ(LEERSCC(kApplication, kProcedure, "?Delete:3", "ADM"), "  ");
  EXPECT_EQ(LEERSCC(kApplication, kProcedure, "?Insert:3", "CAJA"), "  ") << "an untouched control gets no rule";
  EXPECT_EQ(LEERSFC("CNV", "?CNV:DESCRIPCION", "CAJA"), padToWidth("Nombre :", 20) + "00010");
  EXPECT_EQ(LEERSFC("CNV", "?CNV:CONVENIO", "CAJA"), std::string(25, ' '));
  EXPECT_EQ(LEERSFL("CNV"), padToWidth("CNVLOG", 18) + "110");
}

TEST_P(SecurityDefinitionTest, ShowsWhatIsStoredAndKeepsTheEditsOfEachGroup) {
  ASSERT_TRUE(krf::setControlRule(kProcedure, "?Select:2", "CAJA", "2", "X").ok);
  ASSERT_TRUE(krf::setFieldRule("CNV", "?CNV:CONVENIO", "CAJA", "Codigo :", "00100").ok);
  // The '5' serves as a marker: the window shows it as a ticked 1, so reading "15 " after saving
  // proves that the stored value was left as it was.
  ASSERT_TRUE(krf::setFileSettings("CNV", "CNVLOG", '1', '5', ' ').ok);
  auto run = define();
  auto w = window();
  // The window opens on the administrator's group, for which nothing is stored; the rule appears
  // once CAJA is typed.
  EXPECT_EQ(w.rows("?Controles")[0], (Lines{"?Select:2", "", ""}));
  w.type("?Grupo", "CAJA");
  EXPECT_EQ(w.rows("?Controles")[0], (Lines{"?Select:2", "2", "X"}));
  EXPECT_EQ(w.text("?Modo"), "2");
  w.selectTab("?CurrentTab", "Campos");
  EXPECT_EQ(w.text("?Texto"), "Codigo :");
  EXPECT_EQ(w.value("?Requerido"), 1);
  EXPECT_EQ(w.value("?Oculto"), 0);
  EXPECT_EQ(w.text("?LlaveLog"), "CNVLOG");
  EXPECT_EQ(w.value("?ReglasActivas"), 1);
  EXPECT_EQ(w.value("?ReglasPorGrupo"), 1) << "any digit 1 to 9 reads the user's group";

  w.selectTab("?CurrentTab", "Controles");
  w.type("?Letra", "");  // ?Select:2 of CAJA: mode 2 without a letter
  // Changes group while the edit of CAJA is still unsaved. The window has to keep the edits of
  // both groups, because the single ?OK below stores them together.
  w.type("?Grupo", "VENT");
  EXPECT_EQ(w.rows("?Controles")[0], (Lines{"?Select:2", "", ""}));
  w.chooseRow("?Controles", 2);
  w.type("?Modo", "1");
  w.type("?Letra", "D");
  w.type("?Grupo", "CAJA");
  EXPECT_EQ(w.rows("?Controles")[0], (Lines{"?Select:2", "2", ""})) << "the edit of CAJA was kept";
  w.press("?OK");
  run.join();

  EXPECT_EQ(LEERSCC(kApplication, kProcedure, "?Select:2", "CAJA"), "2 ");
  EXPECT_EQ(LEERSCC(kApplication, kProcedure, "?Insert:3", "VENT"), "1D");
  EXPECT_EQ(LEERSFL("CNV"), padToWidth("CNVLOG", 18) + "15 ") << "settings not edited are not written";
}

TEST_P(SecurityDefinitionTest, CancelarWritesNothing) {
  auto run = define();
  auto w = window();
  // No row is chosen first, so the edit goes to the row the window opens with.
  w.type("?Modo", "1");
  w.selectTab("?CurrentTab", "Campos");
  w.press("?Oculto");
  w.press("?Cancel");
  run.join();
  EXPECT_EQ(LEERSPR(kApplication, kProcedure), " ");
  // ADM is the group the window opens with, so a field rule saved by mistake would show up here.
  EXPECT_EQ(LEERSFC("CNV", "?CNV:CONVENIO", "ADM"), std::string(25, ' '));
}

TEST_P(SecurityDefinitionTest, AUserWithTheRightToItSavesAndSwitchesTheProceduresRulesOff) {
  ASSERT_TRUE(krf::addUser("jefe", "JEFE", false).ok);
  ASSERT_TRUE(krf::grantRights("JEFE", "KRF045", false, false, false, false).ok);
  ASSERT_TRUE(krf::setControlRule(kProcedure, "?Select:2", "CAJA", "1", " ").ok);
  // Switched only after the setup calls: the right to KRF045 lets jefe define rules, but not add
  // users or grant rights.
  KRF.USUARIO = "jefe";
  KRF.GRUPO = "JEFE";
  auto run = define();
  auto w = window();
  EXPECT_EQ(w.value("?ReglasControl"), 1);
  w.type("?Grupo", "CAJA");
  w.chooseRow("?Controles", 3);
  w.type("?Modo", "1");
  // The switch was on because of the rule stored above, so this press turns it off. One save then
  // stores both the new rule and the switch, and the rule stays readable although the switch is
  // off.
  w.press("?ReglasControl");
  w.press("?OK");
  run.join();
  EXPECT_EQ(LEERSCC(kApplication, kProcedure, "?Delete:3", "CAJA"), "1 ");
  EXPECT_EQ(LEERSPR(kApplication, kProcedure), " ");
}

TEST_P(SecurityDefinitionTest, ARefusedSaveIsExplainedAndLosesNoEdit) {
  ASSERT_TRUE(krf::addUser("clerk", "CAJA", false).ok);
  KRF.USUARIO = "clerk";
  KRF.GRUPO = "CAJA";
  auto run = define();
  auto w = window();
  // This lands on ?Select:2, the first control, and on CAJA, the clerk's group, as the final check
  // shows.
  w.type("?Modo", "1");
  w.press("?OK");
  auto refusal = ui.waitMessage();
  EXPECT_EQ(refusal.caption(), "Definicion de Seguridad");
  EXPECT_NE(refusal.text().find("Solo un administrador"), std::string::npos) << refusal.text();
  refusal.answer(MessageButton::Ok);
  // The refused save must leave the window open with its edit, or the second ?OK would have
  // nothing to store.
  EXPECT_TRUE(w.isOpen());
  EXPECT_EQ(LEERSPR(kApplication, kProcedure), " ");

  // Changed while the window is open: the right is judged at each save, so the same edit now goes
  // through.
  KRF.USUARIO = administrator;
  w.press("?OK");
  run.join();
  EXPECT_EQ(LEERSCC(kApplication, kProcedure, "?Select:2", "CAJA"), "1 ");
}

QT1CV_INSTANTIATE_DB_SUITE(SecurityDefinitionTest);

TEST(ProcedureInformation, ShowsTheProcedureItsModuleApplicationAndHelpTopic) {
  TestDisplay ui;
  // Topic and procedure differ only in '_' against ':', so showing one in place of the other would
  // be noticed.
  auto run = ui.start([] { O_TRAERTF("Qt1cv_SlcCnv", "QT1CV", "QT1CV", "Qt1cv:SlcCnv"); });
  auto w = ui.waitWindow("Informacion del Procedimiento");
  EXPECT_EQ(w.text("?Procedimiento"), "Qt1cv:SlcCnv");
  EXPECT_EQ(w.text("?TemaAyuda"), "Qt1cv_SlcCnv");
  EXPECT_EQ(w.text("?Modulo"), "QT1CV");
  EXPECT_EQ(w.text("?Aplicacion"), "QT1CV");
  EXPECT_EQ(w.prompt("?TemaAyuda"), "Tema de Ayuda :");
  w.press("?Close");
  run.join();
}

}  // namespace
}  // namespace qt1cv
