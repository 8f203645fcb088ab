// The variable form as a clerk meets it: a new variable's defaults, the relations and their
// checks (master files and the company's structure levels), the value kept by type, and the
// structure levels it loads for the forms of its process.
#include <gtest/gtest.h>

#include "module/concepts/concepts.h"
#include "module/concepts/concepts_fixture.h"
#include "module/concepts/structure_levels.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/date.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;

// The seeded concept C001/0100 already holds DIAS and TARIFA, so the new variables here take the
// name NUEVA to keep clear of those keys.
class FrmCvrvTest : public ConceptsTest {
 protected:
  // The form with `request` on a variable of C001/0100 (blank name: none), as the concept browse calls it.
  TestDisplay::Run open(int request, const std::string& name = {}) {
    // The name is copied into the lambda because the reference parameter ends with this call,
    // while the run goes on until the test joins it.
    return runRequest(
        request,
        [name] {
          positionConcept("C001", "0100");
          // Reading the row is what leaves CVRV on the variable to change. An insert passes no
          // name, so only the agreement and the concept are positioned.
          if (!name.empty()) storedVariable("C001", "0100", name);
        },
        FrmCVRV);
  }
  // Fills in just the relation and the name. Nothing is saved until the caller presses ?OK, and a
  // refusal or a lookup is left to the caller as well.
  WindowDriver newVariable(const std::string& relation, const std::string& name = "NUEVA") {
    auto f = ui.waitWindow(kVariableForm);
    f.chooseRow("?CVRV:RELACION", relationRow(relation));
    f.type("?CVRV:VARIABLE_", name);
    return f;
  }
  static std::vector<std::string> levelNames() {
    auto qcl = GLO.QCL.lock();
    std::vector<std::string> names;
    for (long i = 1; i <= qcl->records(); ++i) {
      // Reading row i overwrites the queue's one buffer, so its content is set aside and put back
      // in each round. The list is left as the form kept it.
      QCLEntry kept = qcl->buffer;
      qcl->get(i);
      // A star marks a level whose codes are kept per company: Ccosto gives "Ccosto*", while Depto
      // stays "Depto".
      names.push_back(qcl->buffer.INDICE.clip() + (qcl->buffer.PORCOMPANIA ? "*" : ""));
      qcl->buffer = kept;
    }
    return names;
  }
};

TEST_P(FrmCvrvTest, ANewVariableHasNoRelationAndIsText) {
  auto run = open(InsertRecord);
  auto f = ui.waitWindow(kVariableForm);
  EXPECT_EQ(f.text("?CPTV:DESCRIPCION"), "Salario del convenio");
  EXPECT_TRUE(f.hidden("?CVRV:ARGUMENTO"));
  EXPECT_TRUE(f.hidden("?Button4"));
  EXPECT_TRUE(f.hidden("?Button5"));
  EXPECT_EQ(f.selectedRow("?CVRV:RELACION"), relationRow("No"));
  // Row 3 of the type list is Alfanumerica, the type read back after saving. Other tests choose
  // row 1 for a date and row 2 for a number.
  EXPECT_EQ(f.selectedRow("?CVRV:TP_VARIABLE"), 3);
  f.type("?CVRV:VARIABLE_", "NUEVA");
  f.type("?CVRV:DATO", "texto libre");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  // This reads the row into CVRV, and the checks below look at that buffer. It must be an ASSERT:
  // after a failed read they would compare fields that came from no stored row.
  ASSERT_TRUE(storedVariable("C001", "0100", "NUEVA"));
  EXPECT_EQ(CVRV.RELACION.clip(), "No");
  // The argument was hidden and never typed, yet the row stores "No" in it, not a blank.
  EXPECT_EQ(CVRV.ARGUMENTO.clip(), "No");
  EXPECT_EQ(CVRV.TP_VARIABLE.clip(), "Alfanumerica");
  EXPECT_EQ(CVRV.DATO.clip(), "texto libre");
}

// Another clerk saves the variable while the form is open: refused once, then both kept.
TEST_P(FrmCvrvTest, ASaveKeepsWhatAnotherClerkSavedMeanwhile) {
  auto run = open(ChangeRecord, "TARIFA");
  auto f = ui.waitWindow(kVariableForm);
  // Clerk A edits only the description and clerk B only the value and the rule. No field is
  // changed by both, so each change can be told apart in the stored row.
  f.type("?CVRV:DESCRIPCION", "Tarifa de A");
  runAsOtherUser("UPDATE CVRV SET DATO = 'T2', REGLA = 'regla de B' WHERE CONVENIO = 'C001' AND VARIABLE_ = 'TARIFA'");
  refusedAsChangedMeanwhile(f);
  // After the refusal the form shows B's value. The second ?OK then saves A's description over the
  // row as B left it.
  EXPECT_EQ(f.text("?CVRV:DATO"), "T2");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  ASSERT_TRUE(storedVariable("C001", "0100", "TARIFA"));
  EXPECT_EQ(CVRV.DESCRIPCION.clip(), "Tarifa de A");
  EXPECT_EQ(CVRV.DATO.clip(), "T2");
  EXPECT_EQ(CVRV.REGLA.clip(), "regla de B");
}

TEST_P(FrmCvrvTest, TheFormLoadsTheNamedLevelsOfTheUsersCompanyByName) {
  auto run = open(InsertRecord);
  // Cancelling is enough, since the levels are loaded when the form opens and the list is still
  // there for the test after the form has ended.
  ui.waitWindow(kVariableForm).press("?Cancel");
  run.join();
  // The seeded level XX has no name and Seccion belongs to CIA2, so neither is loaded for CIA1.
  // The three that remain come in name order.
  EXPECT_EQ(levelNames(), (Lines{"Ccosto*", "Depto", "Nivel"}));
  for (const char* spelling : {"Ccosto", "CCOSTO", "ccosto"}) EXPECT_TRUE(StructureLevels::Find(spelling)) << spelling;
  EXPECT_FALSE(StructureLevels::Find("Seccion"));  // another company's level
}

TEST_P(FrmCvrvTest, AStructureArgumentIsCheckedInTheLevelsTable) {
  struct Case {
    const char* relation;
    const char* known;    // accepted without a lookup
    const char* unknown;  // opens the lookup
    const char* lookup;
    const char* chosen;  // row 1 of the lookup
  };
  // CC looks in the codes kept per company and the other two in the general codes, which is why
  // the lookup's title differs. C900 does exist, but under CIA2, so for CIA1 it counts as unknown.
  const std::vector<Case> cases{
      {"CC", "C200", "C900", kCompanyCodes, "C100"},  // C900 is another company's cost centre
      {"DE", "D10", "D99", kGeneralCodes, "D10"},
      {"NV", "N1", "N9", kGeneralCodes, "N1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relation);
    auto run = open(InsertRecord);
    auto f = newVariable(c.relation);
    f.type("?CVRV:ARGUMENTO", c.known);
    EXPECT_EQ(ui.openWindows(), Lines{kVariableForm});
    EXPECT_EQ(f.text("?CVRV:ARGUMENTO"), c.known);
    f.type("?CVRV:ARGUMENTO", c.unknown);
    // Closing the lookup without a choice keeps the unknown code in the field and returns the
    // focus there. The clerk's text is not wiped.
    closeLookup(c.lookup, kVariableForm);
    EXPECT_EQ(f.focus(), "?CVRV:ARGUMENTO");
    EXPECT_EQ(f.text("?CVRV:ARGUMENTO"), c.unknown);
    // Typing the same unknown code again opens the lookup a second time; having been refused once
    // does not make it accepted.
    f.type("?CVRV:ARGUMENTO", c.unknown);
    chooseInLookup(c.lookup, 1, kVariableForm);
    EXPECT_EQ(f.text("?CVRV:ARGUMENTO"), c.chosen);
    f.press("?OK");
    run.join();
    ASSERT_TRUE(storedVariable("C001", "0100", "NUEVA"));
    EXPECT_EQ(CVRV.ARGUMENTO.clip(), c.chosen);
    // Every case saves under the name NUEVA, so the row must go before the next insert uses the
    // same key. The read above left CVRV on it, and that is the row removed.
    Access.CVRV.open();
    Access.CVRV.remove();
  }
}

TEST_P(FrmCvrvTest, ALevelTheCompanyDoesNotUseIsAcceptedUncheckedAndItsButtonStaysHidden) {
  auto run = open(InsertRecord);
  auto f = newVariable("SC");
  EXPECT_FALSE(f.hidden("?Button4"));  // shown always, does nothing without the level
  // SC has no level loaded for CIA1, so there is no table to check the code in and no lookup
  // opens, neither on typing nor by the button.
  f.type("?CVRV:ARGUMENTO", "CUALQUIERA");
  f.press("?Button4");
  EXPECT_EQ(ui.openWindows(), Lines{kVariableForm});
  // UB has no level loaded either, but its button is hidden. NV has one (Nivel), so the button
  // returns.
  f.chooseRow("?CVRV:RELACION", relationRow("UB"));
  EXPECT_TRUE(f.hidden("?Button4"));
  f.chooseRow("?CVRV:RELACION", relationRow("NV"));
  EXPECT_FALSE(f.hidden("?Button4"));
  // The argument typed under SC has to survive the moves through UB and NV, as it is the text
  // expected in the stored row.
  f.chooseRow("?CVRV:RELACION", relationRow("SC"));
  f.press("?OK");
  run.join();
  ASSERT_TRUE(storedVariable("C001", "0100", "NUEVA"));
  EXPECT_EQ(CVRV.ARGUMENTO.clip(), "CUALQUIERA");
}

TEST_P(FrmCvrvTest, TheLookupButtonOfALevelChoosesACodeAndCancellingKeepsTheArgument) {
  auto run = open(InsertRecord);
  auto f = newVariable("CC");
  // C200 is a known code and not the first row of the lookup, so keeping it after a cancel and
  // replacing it with C100 after a choice can be told apart.
  f.type("?CVRV:ARGUMENTO", "C200");
  f.press("?Button4");
  closeLookup(kCompanyCodes, kVariableForm);
  EXPECT_EQ(f.text("?CVRV:ARGUMENTO"), "C200");
  f.press("?Button4");
  chooseInLookup(kCompanyCodes, 1, kVariableForm);
  EXPECT_EQ(f.text("?CVRV:ARGUMENTO"), "C100");
  f.press("?Cancel");
  run.join();
}

TEST_P(FrmCvrvTest, ANumericValueIsKeptAsTwelveDigitsAndAnythingElseIsRefused) {
  struct Case {
    const char* typed;
    const char* stored;  // blank: refused
  };
  // Short numbers are filled with zeros to twelve digits, with a minus sign in front of them: -56
  // becomes thirteen characters. Twelve nines still fit, while thirteen digits are refused. The
  // twenty-digit text is beyond a signed 64-bit integer and must be refused too, not wrapped into
  // some other number.
  const std::vector<Case> cases{{"1234", "000000001234"},
                                {"-56", "-000000000056"},
                                {"999999999999", "999999999999"},
                                {"abc", ""},
                                {"1234567890123", ""},
                                {"12345678901234567890", ""},
                                {"12.5", ""}};
  auto run = open(InsertRecord);
  auto f = newVariable("No");
  f.chooseRow("?CVRV:TP_VARIABLE", 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A valid value goes in first, so each case starts from an accepted field and not from the
    // text refused in the round before.
    f.type("?CVRV:DATO", "0");
    f.type("?CVRV:DATO", c.typed);
    if (*c.stored) {
      EXPECT_EQ(f.text("?CVRV:DATO"), c.stored);
      continue;
    }
    auto box = ui.waitMessage();
    EXPECT_EQ(box.caption(), "Revise");
    box.answer(MessageButton::Ok);
    EXPECT_EQ(f.focus(), "?CVRV:DATO");
  }
  f.type("?CVRV:DATO", "1234");
  f.press("?OK");
  run.join();
  ASSERT_TRUE(storedVariable("C001", "0100", "NUEVA"));
  EXPECT_EQ(CVRV.DATO.clip(), "000000001234");
}

TEST_P(FrmCvrvTest, ADateIsKeptAsItsDayNumberWithinTheCalendarsRange) {
  auto run = open(InsertRecord);
  auto f = newVariable("No");
  f.chooseRow("?CVRV:TP_VARIABLE", 1);
  EXPECT_FALSE(f.hidden("?Button5"));
  long day = makeDate(1, 1, 2000);
  // Stands in for the clerk's pick: whatever day the picker is opened with, it returns 1 January
  // 2000.
  ui.setDatePicker([day](long) { return day; });
  f.press("?Button5");
  // The same pick shows twice: as the day number that will be stored, and as a readable date
  // beside it.
  EXPECT_EQ(f.text("?CVRV:DATO"), std::to_string(day));
  EXPECT_EQ(f.text("?LOC:FECHA"), "01.01.2000");
  // The refused texts are a number that is too small, the first number past the last allowed day,
  // a date that is too early, and a word that is no date.
  for (const std::string& bad : {std::string("3"), std::to_string(openEndDate() + 1), std::string("31.12.1800"),
                                 std::string("hoy")}) {
    SCOPED_TRACE(bad);
    f.type("?CVRV:DATO", bad);
    ui.waitMessage().answer(MessageButton::Ok);
    EXPECT_EQ(f.focus(), "?CVRV:DATO");
  }
  // A date may also be typed as text and is turned into its number. This one equals openEndDate(),
  // so the upper limit itself is accepted and one day more is not.
  f.type("?CVRV:DATO", "31.12.9999");
  EXPECT_EQ(f.text("?CVRV:DATO"), std::to_string(openEndDate()));
  f.press("?OK");
  run.join();
  ASSERT_TRUE(storedVariable("C001", "0100", "NUEVA"));
  EXPECT_EQ(CVRV.DATO.clip(), std::to_string(openEndDate()));
}

TEST_P(FrmCvrvTest, AGroupingRelationForcesTextAndTheChosenGroupingBecomesTheValue) {
  addRow(Access.AGC, [&] {
    AGC.AGRUPACION = "G1";
    AGC.DESCRIPCION = "Grupo uno";
  });
  auto run = open(InsertRecord);
  auto f = newVariable("No");
  // Text is already the default type, so a number is chosen first. Only then does the return to
  // row 3 show that the relation forced it.
  f.chooseRow("?CVRV:TP_VARIABLE", 2);
  f.chooseRow("?CVRV:RELACION", relationRow("AG"));
  EXPECT_EQ(f.selectedRow("?CVRV:TP_VARIABLE"), 3);
  EXPECT_TRUE(f.disabled("?CVRV:DATO"));
  EXPECT_TRUE(f.disabled("?CVRV:TP_VARIABLE"));
  f.press("?Button4");
  chooseInLookup("Agrupaciones de Conceptos", 1, kVariableForm);
  // The chosen grouping goes into the value, which is locked against typing. The argument holds
  // the relation's own code, AG, and not G1.
  EXPECT_EQ(f.text("?CVRV:ARGUMENTO"), "AG");
  EXPECT_EQ(f.text("?CVRV:DATO"), "G1");
  EXPECT_EQ(f.text("?CPTV:DESCRIPCION"), "Salario del convenio");  // the concept read again
  f.press("?OK");
  run.join();
  ASSERT_TRUE(storedVariable("C001", "0100", "NUEVA"));
  EXPECT_EQ(CVRV.TP_VARIABLE.clip(), "Alfanumerica");
  EXPECT_EQ(CVRV.DATO.clip(), "G1");
}

TEST_P(FrmCvrvTest, TwoPartArgumentsAreCheckedPartByPart) {
  // The argument joins the two parts: type 01 and class 02 are typed as 0102. The later 0201 swaps
  // them and matches no row.
  addRow(Access.NOM, [&] {
    NOM.TIPO = "01";
    NOM.CLASE = "02";
  });
  auto run = open(InsertRecord);
  auto f = newVariable("NM");
  f.type("?CVRV:ARGUMENTO", "0102");
  EXPECT_EQ(ui.openWindows(), Lines{kVariableForm});
  f.type("?CVRV:ARGUMENTO", "0201");
  // Two windows mean the form plus a lookup. The lookup is taken as the last one opened, without
  // naming its title.
  EXPECT_EQ(ui.openWindows().size(), 2u);
  ui.waitWindow(ui.openWindows().back()).press("?Close");
  EXPECT_EQ(f.focus(), "?CVRV:ARGUMENTO");
  f.press("?Cancel");
  run.join();
}

// TEST_P only defines the tests. They run once the suite is instantiated, so without this line
// none of them would.
QT1CV_INSTANTIATE_DB_SUITE(FrmCvrvTest);

}  // namespace
}  // namespace qt1cv
