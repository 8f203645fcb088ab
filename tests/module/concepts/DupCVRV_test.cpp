// The copy of variables as a clerk runs it: the range chosen, the target proposed and created on
// request, variables written over, and a copy that fails half-way leaving the target as it was.
#include <gtest/gtest.h>

#include <cstdio>

#include "module/concepts/concepts.h"
#include "module/concepts/concepts_fixture.h"
#include "platform/datamodule/files.h"
#include "runtime/data/database.h"
#include "runtime/ui/globals.h"
#include "support/held_lock.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
const char* kCopy = "Duplicación Variables Concepto de Convenios";
const char* kSelect = "Consultar Variables Por Concepto";

// Three zero-padded digits make the text order of the names match their numeric order: 7 gives
// "V007", which sorts before "V010". The ranges typed in the tests, such as V001 to V250, depend
// on that.
std::string numbered(int i) {
  char name[8];
  std::snprintf(name, sizeof name, "V%03d", i);
  return name;
}

class DupCvrvTest : public ConceptsTest {
 protected:
  // The copy window from C001's concept `pattern`, as the concept browse calls it.
  TestDisplay::Run open(const std::string& pattern = "0100") {
    // The pattern is captured by copy because open() returns while the window is still up, when
    // its own argument is already gone. Whoever calls this has to close the window and join the
    // run.
    return runRequest(0, [pattern] { positionConcept("C001", pattern); }, DupCVRV);
  }
  // Range, target and "Aceptar".
  static void copy(WindowDriver& w, const std::string& first, const std::string& last, const std::string& target) {
    // The first bound goes in before the last one because typing it can move the last: with that
    // still blank, "DIAS" puts "DIAS" there too, and the next line then sets the bound wanted.
    // "Aceptar" stays hidden until both bounds and the target are filled, so it is pressed at the
    // end.
    w.type("?loc:VrbIni", first);
    w.type("?loc:VrbFnl", last);
    w.type("?loc:CptSld", target);
    w.press("?BtnAcp");
  }
  // Reading leaves the row in the CVRV buffer, replacing what an earlier storedVariable put there.
  // A missing row gives "(none)", so it can't be mistaken for one whose value is blank.
  static std::string valueOf(const std::string& concept4, const std::string& name) {
    return storedVariable("C001", concept4, name) ? CVRV.DATO.clip() : "(none)";
  }
  // Refuses every add of the variable `name` from now on.
  void refuseVariable(const std::string& name) {
    // The refusal sits in the database, so the copy runs unchanged until its own add fails. The
    // trigger has a fixed name, so this can be called once per database.
    Connection& c = Database::connection();
    if (c.dialect() == Dialect::SQLite) {
      // ABORT undoes just the refused statement and leaves the transaction open with its earlier
      // rows. If those rows are gone afterwards, it is because the copy rolled them back.
      c.execute("CREATE TRIGGER refuse_one BEFORE INSERT ON CVRV WHEN NEW.VARIABLE_ = '" + name +
                "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    } else {
      // PostgreSQL triggers can't hold their statements inline, so the check goes into a function
      // that must exist before the trigger naming it. Returning NEW lets the other rows through
      // unchanged.
      c.execute("CREATE FUNCTION refuse_one() RETURNS trigger AS $$ BEGIN IF NEW.variable_ = '" + name +
                "' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
      c.execute("CREATE TRIGGER refuse_one BEFORE INSERT ON cvrv FOR EACH ROW EXECUTE FUNCTION refuse_one()");
    }
  }
};

TEST_P(DupCvrvTest, TheWindowProposesThePatternAndShowsAceptarOnlyWithAWholeRange) {
  auto run = open();
  auto w = ui.waitWindow(kCopy);
  EXPECT_EQ(w.text("?loc:CptSld"), "0100");
  EXPECT_EQ(w.text("?String:Target"), "Concepto que recibe las Variables - NO SE REQUIERE QUE EXISTA");
  EXPECT_TRUE(w.hidden("?BtnAcp"));
  w.type("?loc:VrbIni", "TARIFA");  // the last bound follows a first one above it
  EXPECT_EQ(w.text("?loc:VrbFnl"), "TARIFA");
  EXPECT_EQ(w.text("?LOC:DSCVRBFNL"), "Variable TARIFA");
  EXPECT_FALSE(w.hidden("?BtnAcp"));
  w.type("?loc:VrbFnl", "DIAS");  // below the first: raised to it
  EXPECT_EQ(w.text("?loc:VrbFnl"), "TARIFA");
  w.type("?loc:CptSld", "");
  EXPECT_TRUE(w.hidden("?BtnAcp"));
  // A name the pattern doesn't have opens the selection list instead of being accepted. The list
  // holds the variables of concept 0100, and its first row, DIAS, lands in the field that asked.
  w.type("?loc:VrbIni", "NO-EXISTE");
  auto list = ui.waitWindow(kSelect);
  EXPECT_EQ(list.column("?Browse:1", 1), (Lines{"DIAS", "TARIFA"}));
  chooseInLookup(kSelect, 1, kCopy);
  EXPECT_EQ(w.text("?loc:VrbIni"), "DIAS");
  w.press("?Cancel");
  run.join();
}

TEST_P(DupCvrvTest, ACopyOntoANewConceptCreatesItWhenAskedAndKeepsEveryFieldButTheConcept) {
  auto run = open();
  auto w = ui.waitWindow(kCopy);
  copy(w, "DIAS", "TARIFA", "0500");
  auto ask = ui.waitMessage();
  EXPECT_EQ(ask.text(), "Concepto 0500 No Existe - Lo Crea ?");
  EXPECT_EQ(ask.caption(), "Duplicacion de Variables ");
  EXPECT_EQ(ask.defaultButton(), MessageButton::Ok);
  ask.answer(MessageButton::Ok);
  EXPECT_EQ(w.text("?LOC:DSCPRC"), "Duplicación Finalizada");
  EXPECT_EQ(w.text("?CPTV:CONCEPTO"), "0100");  // the pattern again
  w.press("?Cancel");
  run.join();
  EXPECT_EQ(variablesOf("C001", "0500"), (Lines{"DIAS", "TARIFA"}));
  // A successful read fills the CVRV buffer that the following lines compare. It is an ASSERT
  // because after a failed read those lines would be checking some other content.
  ASSERT_TRUE(storedVariable("C001", "0500", "DIAS"));
  EXPECT_EQ(CVRV.DATO.clip(), "000000000030");
  EXPECT_EQ(CVRV.TP_VARIABLE.clip(), "Numerica");
  EXPECT_EQ(CVRV.REGLA.clip(), "regla de DIAS");
  EXPECT_EQ(CVRV.DESCRIPCION.clip(), "Variable DIAS");
  ASSERT_TRUE(storedConcept("C001", "0500"));
  EXPECT_EQ(CPTV.DESCRIPCION.clip(), "Creado por Convenio C001");
  EXPECT_EQ(CPTV.CPTCNV.clip(), "0500");
}

TEST_P(DupCvrvTest, AnsweringNoCopiesNothing) {
  auto run = open();
  auto w = ui.waitWindow(kCopy);
  copy(w, "DIAS", "TARIFA", "0500");
  ui.waitMessage().answer(MessageButton::No);
  w.press("?Cancel");
  run.join();
  EXPECT_EQ(variablesOf("C001", "0500"), Lines{});
  // Refusing the question must leave out the concept as well as its variables, since creating the
  // concept is the first thing the answer permits.
  EXPECT_FALSE(storedConcept("C001", "0500"));
}

TEST_P(DupCvrvTest, VariablesTheTargetHasAreWrittenOverAndACopyOntoItselfChangesNothing) {
  // DIAS is inside the range copied and must take the pattern's value. OTRA is in the target
  // alone, so it must survive: the copy writes over matching names and doesn't empty the target
  // first.
  addVariable("C001", "0200", "DIAS", "Alfanumerica", "viejo");
  addVariable("C001", "0200", "OTRA", "Alfanumerica", "queda");
  auto run = open();
  auto w = ui.waitWindow(kCopy);
  copy(w, "DIAS", "TARIFA", "0200");
  EXPECT_EQ(w.text("?LOC:DSCPRC"), "Duplicación Finalizada");
  // The window stays open with its range after a copy, so typing a new target is enough for the
  // next one. Here source and target are the same rows, which must be neither doubled nor lost.
  w.type("?loc:CptSld", "0100");
  w.press("?BtnAcp");
  EXPECT_EQ(w.text("?LOC:DSCPRC"), "Duplicación Finalizada");
  w.press("?Cancel");
  run.join();
  EXPECT_EQ(variablesOf("C001", "0200"), (Lines{"DIAS", "OTRA", "TARIFA"}));
  EXPECT_EQ(valueOf("0200", "DIAS"), "000000000030");
  EXPECT_EQ(valueOf("0200", "OTRA"), "queda");
  EXPECT_EQ(variablesOf("C001", "0100"), (Lines{"DIAS", "TARIFA"}));
  EXPECT_EQ(valueOf("0100", "TARIFA"), "T1");
}

TEST_P(DupCvrvTest, ACopyThatFailsHalfWayLeavesTheTargetAsItWas) {
  for (int i = 1; i <= 250; ++i) addVariable("C001", "0200", numbered(i), "Alfanumerica", "x" + std::to_string(i));
  // V010 comes before the refused V150, so the copy has already written over it when it fails.
  // Finding "propio" again shows that changed rows are restored, not just that added ones are
  // removed. The variable exists without its concept 0300, which is why the window still asks to
  // create it.
  addVariable("C001", "0300", "V010", "Alfanumerica", "propio");
  refuseVariable("V150");
  auto run = open("0200");
  auto w = ui.waitWindow(kCopy);
  copy(w, "V001", "V250", "0300");
  ui.waitMessage().answer(MessageButton::Ok);  // "Concepto 0300 No Existe - Lo Crea ?"
  auto failed = ui.waitMessage();
  EXPECT_NE(failed.text().find("V150"), std::string::npos) << failed.text();
  failed.answer(MessageButton::Ok);
  EXPECT_NE(w.text("?LOC:DSCPRC"), "Duplicación Finalizada");
  w.press("?Cancel");
  run.join();
  EXPECT_EQ(variablesOf("C001", "0300"), Lines{"V010"});
  EXPECT_EQ(valueOf("0300", "V010"), "propio");
  // The concept was agreed to and belongs to the same unit of work as the rows, so the failure at
  // V150 has to take it back too.
  EXPECT_FALSE(storedConcept("C001", "0300"));
  EXPECT_EQ(variablesOf("C001", "0200").size(), 250u);
}

// From the add of the variable `when` to the concept `into` on, that concept also holds the
// variable `given` with the value "ajeno", as if another user had just added it.
void giveVariableOnAdd(const std::string& into, const std::string& when, const std::string& given) {
  Connection& c = Database::connection();
  // The name includes `when`, so several of these triggers can exist side by side, as give_V010
  // and give_V100 do in the test below.
  const std::string name = "give_" + when;
  // The given row takes its key and descriptive fields from the row just added, differing in its
  // name and in the value "ajeno". Its own insert fires the triggers again, so `given` must not be
  // a name that one of them waits for: V020 matches neither V010 nor V100, and the chain ends
  // there.
  const std::string insert =
      "INSERT INTO CVRV (CONCEPTO, CONVENIO, RELACION, ARGUMENTO, VARIABLE_, TP_VARIABLE, DATO, DESCRIPCION, REGLA) "
      "VALUES (NEW.CONCEPTO, NEW.CONVENIO, NEW.RELACION, NEW.ARGUMENTO, '" + given +
      "', NEW.TP_VARIABLE, 'ajeno', NEW.DESCRIPCION, NEW.REGLA)";
  if (c.dialect() == Dialect::SQLite) {
    c.execute("CREATE TRIGGER " + name + " AFTER INSERT ON CVRV WHEN NEW.VARIABLE_ = '" + when +
              "' AND NEW.CONCEPTO = '" + into + "' BEGIN " + insert + "; END");
  } else {
    c.execute("CREATE FUNCTION " + name + "() RETURNS trigger AS $$ BEGIN IF NEW.variable_ = '" + when +
              "' AND NEW.concepto = '" + into + "' THEN " + insert + "; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    c.execute("CREATE TRIGGER " + name + " AFTER INSERT ON cvrv FOR EACH ROW EXECUTE FUNCTION " + name + "()");
  }
}

// A variable the target is given while the copy runs, after the copy found those it had, is
// written over like them, wherever it falls among the rows written.
TEST_P(DupCvrvTest, AVariableTheTargetIsGivenDuringTheCopyIsWrittenOverLikeOneItHad) {
  for (int i = 1; i <= 300; ++i) addVariable("C001", "0200", numbered(i), "Alfanumerica", "x" + std::to_string(i));
  addVariable("C001", "0300", "V150", "Alfanumerica", "propio");  // had before the copy
  giveVariableOnAdd("0300", "V010", "V020");  // given a few rows ahead
  giveVariableOnAdd("0300", "V100", "V290");  // given far ahead
  auto run = open("0200");
  auto w = ui.waitWindow(kCopy);
  copy(w, "V001", "V300", "0300");
  ui.waitMessage().answer(MessageButton::Ok);  // "Concepto 0300 No Existe - Lo Crea ?"
  EXPECT_EQ(w.text("?LOC:DSCPRC"), "Duplicación Finalizada");
  w.press("?Cancel");
  run.join();
  EXPECT_TRUE(storedConcept("C001", "0300"));
  // V020 and V290 are also in the source, so the rows given meanwhile add nothing to the total:
  // 300 names copied, 300 in the target.
  EXPECT_EQ(variablesOf("C001", "0300").size(), 300u);
  // The sample takes in both ends, the two adds that fire the triggers (10 and 100), the two rows
  // given (20 and 290) and the one held beforehand (150). A row that escaped the copy would still
  // read "ajeno" or "propio".
  for (int i : {1, 10, 20, 100, 150, 257, 290, 300}) EXPECT_EQ(valueOf("0300", numbered(i)), "x" + std::to_string(i)) << i;
}

TEST_P(DupCvrvTest, ACopyThatCannotHaveTheWriteLockInTimeWritesNothingAndSaysSo) {
  if (kind() != DbKind::SQLite) GTEST_SKIP() << "the write lock of the embedded database";
  addVariable("C001", "0200", "DIAS", "Alfanumerica", "viejo");
  auto run = open();
  auto w = ui.waitWindow(kCopy);
  // The lock is taken once the window is up, so it is the copy that meets it and not the opening.
  // It is released before the window closes and the stored rows are read.
  HeldWriteLock other;  // another process writes meanwhile
  copy(w, "DIAS", "TARIFA", "0200");
  auto busy = ui.waitMessage();
  EXPECT_EQ(busy.caption(), "Atencion");
  EXPECT_EQ(busy.lines().at(0), "Otro usuario esta grabando en la base de datos. Intente de nuevo en un momento.");
  EXPECT_EQ(busy.lines().at(1), "No se grabo el registro C001, 0200 del archivo CVRV.");
  busy.answer(MessageButton::Ok);
  EXPECT_NE(w.text("?LOC:DSCPRC"), "Duplicación Finalizada");
  other.release();
  w.press("?Cancel");
  run.join();
  // TARIFA must be absent and DIAS must keep "viejo": the refusal covers the whole copy, not just
  // the row named in the message.
  EXPECT_EQ(variablesOf("C001", "0200"), Lines{"DIAS"});
  EXPECT_EQ(valueOf("0200", "DIAS"), "viejo");
}

TEST_P(DupCvrvTest, TheWindowHandlesItsEventsEveryHundredRowsReadOrWrittenAcrossCopies) {
  for (int i = 1; i <= 250; ++i) addVariable("C001", "0200", numbered(i));
  auto run = open("0200");
  auto w = ui.waitWindow(kCopy);
  // Opening the window may already have yielded, so the checks compare differences and not totals.
  auto before = w.model()->progress().yields;
  copy(w, "V001", "V250", "0200");
  auto once = w.model()->progress().yields;
  // Reading and writing share one counter. With a counter for each, 250 rows would pass a hundred
  // twice on either side and give 4 instead of 5.
  EXPECT_EQ(once - before, 5u);  // 250 read and 250 written: at 100, 200, 300, 400 and 500
  w.press("?BtnAcp");
  EXPECT_EQ(w.model()->progress().yields - once, 5u);  // the count goes on: 600 ... 1000
  w.press("?Cancel");
  run.join();
}

// TEST_P bodies run only when the suite is instantiated with parameters. The parameter here is the
// database kind that kind() reports.
QT1CV_INSTANTIATE_DB_SUITE(DupCvrvTest);

}  // namespace
}  // namespace qt1cv
