// The duplication of an agreement's set-up as a clerk runs it: the parameters checked as they are
// typed, the copy onto a range of agreements, each receiver's copy kept whole or not at all, a
// stop in the middle, and a run killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "module/agreements/agreements.h"
#include "module/frame/run_log.h"
#include "platform/datamodule/files.h"
#include "platform/framework/krf.h"
#include "platform/shell/shell.h"
#include "runtime/data/database.h"
#include "runtime/ui/globals.h"
#include "support/held_lock.h"
#include "support/module/module_fixture.h"
#include "support/temp_folder.h"

extern char** environ;

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
const char* kDup = "Duplicacion de Convenios";

std::string twoDigits(int i) {
  char b[4];
  std::snprintf(b, sizeof b, "%02d", i);
  return b;
}

struct Counts {
  long periods = 0, concepts = 0, variables = 0;
  bool operator==(const Counts& o) const {
    return periods == o.periods && concepts == o.concepts && variables == o.variables;
  }
};
std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "{" << c.periods << " periods, " << c.concepts << " concepts, " << c.variables << " variables}";
}

class WndDupCnvTest : public ModuleTest {
 protected:
  static void SetUpTestSuite() { SuiteDataFolder::start("qt1cv-dup"); }  // the run log of this test program
  static void TearDownTestSuite() { SuiteDataFolder::end(); }
  void SetUp() override {
    ModuleTest::SetUp();
    for (FileManager* f : {&Access.CNV, &Access.CPV, &Access.CPTV, &Access.CVRV}) f->open();
    setDocumentOpener([this](const std::string& path) {
      opened.push_back(path);
      return kShellOpened;
    });
    // Pattern A001: six periods of 2024 and one of 2023, three concepts with two variables each.
    for (const char* code : {"A001", "B001", "D001", "E001"}) addAgreement(code);
    for (const char* p : {"202401 01", "202402 01", "202403 01", "202406 02", "202407 01", "202312 01"})
      addPeriod("A001", std::string(p, 4), std::string(p + 4, 2), std::string(p + 7, 2));
    for (const char* c : {"0100", "0200", "0300"}) {
      addConcept("A001", c);
      addVariable("A001", c, "DIAS");
      addVariable("A001", c, "TARIFA");
    }
  }
  void TearDown() override {
    setDocumentOpener({});
    ModuleTest::TearDown();
  }

  static void addAgreement(const std::string& code) {
    addRow(Access.CNV, [&] {
      CNV.CONVENIO = code;
      CNV.DESCRIPCION = "Convenio " + code;
    });
  }
  static void addPeriod(const std::string& agreement, const std::string& year, const std::string& month,
                        const std::string& period) {
    addRow(Access.CPV, [&] {
      CPV.CONVENIO = agreement;
      CPV.ANO = year;
      CPV.MES = month;
      CPV.PERIODO = period;
      CPV.DESCRIPCION = "Periodo " + year + month + period;
      CPV.ESTADO = "1";
    });
  }
  static void addConcept(const std::string& agreement, const std::string& code) {
    addRow(Access.CPTV, [&] {
      CPTV.CONVENIO = agreement;
      CPTV.CONCEPTO = code;
      CPTV.DESCRIPCION = "Concepto " + code;
      CPTV.PRIORIDAD = 7;
    });
  }
  static void addVariable(const std::string& agreement, const std::string& concept4, const std::string& name) {
    addRow(Access.CVRV, [&] {
      CVRV.CONVENIO = agreement;
      CVRV.CONCEPTO = concept4;
      CVRV.VARIABLE_ = name;
      CVRV.TP_VARIABLE = "Numerica";
      CVRV.DATO = "000000000030";
      CVRV.REGLA = "regla de " + name;
    });
  }
  // The pattern's concept 0300 given the variables V0001 to V`count`.
  static void addNumberedVariables(int count) {
    for (int i = 1; i <= count; ++i) addVariable("A001", "0300", "V" + twoDigits(i / 100) + twoDigits(i % 100));
  }
  static long count(const std::string& table, const std::string& agreement) {
    auto st = Database::connection().prepare("SELECT COUNT(*) FROM " + table + " WHERE CONVENIO = ?");
    st->bind(1, Value{agreement});
    st->step();
    return static_cast<long>(valueToInt(st->column(0)));
  }
  static Counts countsOf(const std::string& agreement) {
    return {count("CPV", agreement), count("CPTV", agreement), count("CVRV", agreement)};
  }
  static Lines periodsOf(const std::string& agreement) {
    auto st = Database::connection().prepare(
        "SELECT ANO || MES || PERIODO FROM CPV WHERE CONVENIO = ? ORDER BY ANO, MES, PERIODO");
    st->bind(1, Value{agreement});
    Lines out;
    while (st->step()) out.push_back(valueToText(st->column(0)));
    return out;
  }
  static Lines logLines() {
    std::ifstream in(runLogName());
    Lines out;
    for (std::string l; std::getline(in, l);) {
      while (!l.empty() && l.back() == ' ') l.pop_back();
      out.push_back(l);
    }
    return out;
  }

  TestDisplay::Run open() { return runRequest(0, [] {}, WndDupCNV); }

  // Pattern, range, periods and concepts typed as a clerk types them; the period lookups choose.
  static void fill(WindowDriver& w, const std::string& pattern, const std::string& first, const std::string& last,
                   const std::string& conceptFrom = "0100", const std::string& conceptTo = "0300") {
    w.type("?loc:VrbIni", pattern);
    w.type("?loc:VrbFnl", first);
    w.type("?LOC:CNV_H", last);
    w.type("?LOC:CPTV_D", conceptFrom);
    w.type("?LOC:CPTV_H", conceptTo);
  }
  // The period range of the pattern's rows `from` and `to` of its period select (in key order).
  void periods(WindowDriver& w, int from, int to) {
    w.press("?CallLookup:3");
    chooseInLookup("Calendarios de Facturación", from, kDup);
    w.press("?CallLookup:4");
    chooseInLookup("Calendarios de Facturación", to, kDup);
  }
  // Posts inputs one after the other without waiting, as a user who goes on clicking.
  // Queued together, so the run finds the later ones waiting when it starts.
  static void postAll(WindowDriver& w, std::vector<Input> inputs) { w.model()->postAll(std::move(inputs)); }
  static Input pressOf(WindowDriver& w, const std::string& control) {
    Input in;
    in.kind = Input::Kind::Press;
    in.control = w.state().find(control)->id;
    return in;
  }

  // Every period and concept of A001 copied onto B001 to E001, the copy onto D001 failing: told,
  // and the window closes.
  void copyOntoBToEWhereD001Fails() {
    auto run = open();
    auto w = ui.waitWindow(kDup);
    fill(w, "A001", "B001", "E001");
    periods(w, 1, 6);
    w.press("?BtnAcp");
    auto box = ui.waitMessage();
    EXPECT_NE(box.text().find("D001"), std::string::npos) << box.text();
    box.answer(MessageButton::Ok);
    w.waitClosed();
    run.join();
  }

  std::vector<std::string> opened;
};

TEST_P(WndDupCnvTest, TheWindowChecksItsParametersAsTheyAreTyped) {
  auto run = open();
  auto w = ui.waitWindow(kDup);
  EXPECT_EQ(w.value("?LOC:DUPCPV"), 1);
  EXPECT_EQ(w.value("?LOC:DUPCPTV"), 1);
  EXPECT_EQ(w.text("?String:Employees"), "Empleados NO se Duplican");
  EXPECT_EQ(w.text("?Group:Copy"), "Duplicar ");
  EXPECT_TRUE(w.hidden("?BtnAcp"));
  // The pattern as the first receiver: told after every accepted entry.
  w.type("?loc:VrbIni", "A001");
  EXPECT_EQ(w.text("?LOC:DSCVRBINI"), "Convenio A001");
  w.type("?loc:VrbFnl", "A001");
  for (int shown = 0; shown < 2; ++shown) {
    auto box = ui.waitMessage();
    EXPECT_EQ(box.text(), "Convenio Inicial = Convenio Final ");
    EXPECT_EQ(box.caption(), "Revise NO SE DUPILCA");
    EXPECT_EQ(box.icon(), Icon::Stop);
    box.answer(MessageButton::Ok);
    if (shown == 0) w.type("?LOC:CPTV_D", "0100");
  }
  EXPECT_TRUE(w.hidden("?BtnAcp"));
  // A first receiver above the last one raises it (its description is left as it was).
  w.type("?loc:VrbFnl", "D001");
  EXPECT_EQ(w.text("?LOC:CNV_H"), "D001");
  EXPECT_EQ(w.text("?LOC:DSCVRBFNL"), "Convenio D001");
  EXPECT_EQ(w.text("?LOC:DSCCNV_H"), "");
  w.type("?LOC:CPTV_H", "0300");
  EXPECT_TRUE(w.hidden("?BtnAcp"));  // no period range yet
  periods(w, 1, 3);
  EXPECT_FALSE(w.hidden("?BtnAcp"));
  // Without concepts the concept range goes, and is not needed.
  w.press("?LOC:DUPCPTV");
  for (const char* c : {"?LOC:CPTV_D", "?LOC:CPTV_D:Prompt", "?LOC:CPTV_H", "?CallLookup:5", "?CallLookup:6"})
    EXPECT_TRUE(w.hidden(c)) << c;
  EXPECT_FALSE(w.hidden("?String:Concept"));
  EXPECT_FALSE(w.hidden("?BtnAcp"));
  w.press("?LOC:DUPCPV");  // nothing left to copy
  EXPECT_TRUE(w.hidden("?BtnAcp"));
  w.press("?Cancel");
  run.join();
}

TEST_P(WndDupCnvTest, ThePeriodRangeFollowsTheChosenPeriodsAndATypedPeriodTakesTheYearOfTheLastOneRead) {
  auto run = open();
  auto w = ui.waitWindow(kDup);
  w.type("?loc:VrbIni", "A001");
  w.type("?LOC:PRDD", "07");  // no such period: the pattern's periods are offered
  auto list = ui.waitWindow("Calendarios de Facturación");
  EXPECT_EQ(list.rows("?Browse:1").size(), 6u);
  chooseInLookup("Calendarios de Facturación", 4, kDup);  // 2024 03 01
  EXPECT_EQ(w.text("?loc:anod") + w.text("?LOC:MESD") + w.text("?LOC:PRDD"), "20240301");
  EXPECT_EQ(w.text("?loc:anoh") + w.text("?LOC:MESh") + w.text("?LOC:PRDh"), "20240301");  // raised to it
  w.press("?CallLookup:4");
  chooseInLookup("Calendarios de Facturación", 5, kDup);  // 2024 06 02
  EXPECT_EQ(w.text("?loc:anoh") + w.text("?LOC:MESh") + w.text("?LOC:PRDh"), "20240602");
  // The upper period typed: 01 of the year and month of the period last read (2024 06) is none.
  w.type("?LOC:PRDh", "01");
  closeLookup("Calendarios de Facturación", kDup);
  EXPECT_EQ(w.text("?LOC:PRDh"), "01");
  EXPECT_EQ(w.focus(), "?LOC:PRDh");
  // A lower period above the upper one takes the upper along.
  w.press("?CallLookup:3");
  chooseInLookup("Calendarios de Facturación", 6, kDup);  // 2024 07 01
  EXPECT_EQ(w.text("?loc:anoh") + w.text("?LOC:MESh") + w.text("?LOC:PRDh"), "20240701");
  w.press("?Cancel");
  run.join();
}

TEST_P(WndDupCnvTest, ARunCopiesTheRangesOntoEveryReceiverAndClosesTheWindow) {
  ui.recordTextChanges(true);
  auto run = open();
  auto w = ui.waitWindow(kDup);
  fill(w, "A001", "B001", "D001", "0100", "0200");
  periods(w, 2, 5);  // 2024 01 01 to 2024 06 02
  w.press("?BtnAcp");
  w.waitClosed();
  run.join();
  // C001 does not exist; B001 and D001 receive the periods, concepts and variables of the ranges.
  for (const char* receiver : {"B001", "D001"}) {
    SCOPED_TRACE(receiver);
    EXPECT_EQ(periodsOf(receiver), (Lines{"20240101", "20240201", "20240301", "20240602"}));
    EXPECT_EQ(countsOf(receiver), (Counts{4, 2, 4}));
  }
  EXPECT_EQ(countsOf("E001"), Counts{});
  CPTV.clear();
  CPTV.CONVENIO = "D001";
  CPTV.CONCEPTO = "0200";
  ASSERT_EQ(Access.CPTV.tryFetch(CPTV.CPTVLLAVE), Level::Benign);
  EXPECT_EQ(CPTV.DESCRIPCION.clip(), "Concepto 0200");
  EXPECT_EQ(CPTV.PRIORIDAD.lng(), 7);
  CPV.clear();
  CPV.CONVENIO = "B001";
  CPV.ANO = "2024";
  CPV.MES = "06";
  CPV.PERIODO = "02";
  ASSERT_EQ(Access.CPV.tryFetch(CPV.CPVLLAVE), Level::Benign);
  EXPECT_EQ(CPV.ESTADO.clip(), "1");
  EXPECT_EQ(CPV.DESCRIPCION.clip(), "Periodo 20240602");
  // The progress line showed each step, cut to its 40 characters, and counted what was added.
  Lines progress;
  for (const auto& change : ui.takeTextChanges())
    if (change.after.rfind("Se Duplicaron", 0) == 0) progress.push_back(change.after);
  EXPECT_EQ(progress, (Lines{"Se Duplicaron 4 Registros de Calendarios", "Se Duplicaron 2 Registros de Conceptos P",
                             "Se Duplicaron 4 Registros de Variables d", "Se Duplicaron 4 Registros de Calendarios",
                             "Se Duplicaron 2 Registros de Conceptos P", "Se Duplicaron 4 Registros de Variables d"}));
  // Without the debug switch nothing was logged: the log is empty and not shown.
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(logLines(), Lines{});
}

TEST_P(WndDupCnvTest, APatternInsideTheRangeIsCopiedOntoItselfAddingNothingAndTheLogSaysSo) {
  setVariable("QTCV:DupCNV", "1");
  addAgreement("9001");
  addPeriod("B001", "2024", "02", "01");  // B001 holds one of the periods already
  ui.recordTextChanges(true);
  auto run = open();
  auto w = ui.waitWindow(kDup);
  fill(w, "A001", "9001", "D001");  // the pattern lies inside the range
  periods(w, 1, 6);
  w.press("?LOC:DUPCPTV");
  w.press("?BtnAcp");
  w.waitClosed();
  run.join();
  EXPECT_EQ(countsOf("A001"), (Counts{6, 3, 6}));  // its own rows, refused as held already
  for (const char* receiver : {"9001", "B001", "D001"}) EXPECT_EQ(countsOf(receiver), (Counts{6, 0, 0})) << receiver;
  Lines progress;
  for (const auto& change : ui.takeTextChanges())
    if (change.after.rfind("Se Duplicaron", 0) == 0) progress.push_back(change.after);
  EXPECT_EQ(progress, (Lines{"Se Duplicaron 6 Registros de Calendarios", "Se Duplicaron 0 Registros de Calendarios",
                             "Se Duplicaron 5 Registros de Calendarios", "Se Duplicaron 6 Registros de Calendarios"}));
  ASSERT_EQ(opened.size(), 1u);
  Lines log = logLines();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], " Para Qt1cv:WndDupCNV Version 200802 " + todayForLog());
  EXPECT_EQ(log[1].rfind("        El Usuario ", 0), 0u) << log[1];
  EXPECT_EQ(log[2], " FILTRADO CNV SELECT * FROM CNV  WHERE  CNV.CONVENIO  >= '9001' AND  CNV.CONVENIO  <= 'D001' "
                    "ORDER BY CNV.CONVENIO");
  EXPECT_EQ(log[3], " FILTRADO CPV SELECT * FROM CPV  WHERE  CPV.CONVENIO  = 'A001'");
  // Every row has its detail line, the refused ones too: 6 periods for each of the 4 receivers.
  long details = 0;
  for (const auto& l : log) details += l.rfind(" DUPLICANDO CONVENIO ", 0) == 0;
  EXPECT_EQ(details, 24);
  EXPECT_NE(std::find(log.begin(), log.end(), " DUPLICANDO CONVENIO A001 PERIODO 20240201"), log.end());
}

TEST_P(WndDupCnvTest, ARangeWithoutAgreementsSaysSoAndInputGivenMeanwhileChangesNothing) {
  setVariable("QTCV:DupCNV", "1");
  auto run = open();
  auto w = ui.waitWindow(kDup);
  fill(w, "A001", "B001", "D001");
  w.type("?LOC:CNV_H", "");  // a blank last receiver: no agreement lies up to it
  periods(w, 1, 6);
  Input typed;
  typed.kind = Input::Kind::Accept;
  typed.control = w.state().find("?loc:VrbFnl")->id;
  typed.text = "D001";
  postAll(w, {pressOf(w, "?BtnAcp"), typed, pressOf(w, "?BtnAcp")});
  auto box = ui.waitMessage();
  EXPECT_EQ(box.text(), "Convenio Receptor No existe ");
  EXPECT_EQ(box.caption(), "Revise B001");
  box.answer(MessageButton::Ok);
  EXPECT_TRUE(w.isOpen());
  EXPECT_EQ(w.text("?loc:VrbFnl"), "B001");
  EXPECT_FALSE(ui.messagePending());  // no second run
  EXPECT_EQ(countsOf("B001"), Counts{});
  // The log of the run holds its header and the statement, and was shown.
  EXPECT_EQ(logLines().size(), 3u);
  EXPECT_EQ(opened.size(), 1u);
  w.press("?Cancel");
  run.join();
  EXPECT_EQ(ui.messagesShown().size(), 1u);
}

TEST_P(WndDupCnvTest, AMissingPatternIsToldAndTheWindowStaysAsItWas) {
  auto run = open();
  auto w = ui.waitWindow(kDup);
  fill(w, "A001", "B001", "D001");
  periods(w, 1, 6);
  Database::connection().execute("DELETE FROM CNV WHERE CONVENIO = 'A001'");  // another user removed it
  w.press("?BtnAcp");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.text(), "Convenio Patron No existe ");
  EXPECT_EQ(box.caption(), "Revise A001");
  box.answer(MessageButton::Ok);
  EXPECT_EQ(w.text("?loc:VrbIni"), "A001");
  EXPECT_TRUE(opened.empty());
  w.press("?Cancel");
  run.join();
  EXPECT_EQ(countsOf("B001"), Counts{});
}

// A rule that hides "Aceptar" for the clerk's group keeps it hidden, however complete the
// parameters: the check of the parameters shows only what it hid itself.
TEST_P(WndDupCnvTest, AControlRuleThatHidesAceptarKeepsItHidden) {
  ASSERT_TRUE(krf::setControlRule("Qt1cv:WndDupCNV", "?BtnAcp", "CAJA", "1", " ").ok);
  actAs("clerk", "CAJA", {{"Qt1cv:WndDupCNV", {}}});
  auto run = open();
  auto w = ui.waitWindow(kDup);
  fill(w, "A001", "B001", "D001");
  w.press("?LOC:DUPCPV");  // concepts only: nothing else is missing
  EXPECT_TRUE(w.hidden("?BtnAcp"));
  EXPECT_FALSE(w.hidden("?LOC:CPTV_D"));
  w.press("?Cancel");
  run.join();
}

// Refuses every add of the variable `name` for the agreement `agreement` from now on.
void refuseVariable(const std::string& agreement, const std::string& name) {
  Connection& c = Database::connection();
  if (c.dialect() == Dialect::SQLite) {
    c.execute("CREATE TRIGGER refuse_one BEFORE INSERT ON CVRV WHEN NEW.VARIABLE_ = '" + name +
              "' AND NEW.CONVENIO = '" + agreement + "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  } else {
    c.execute("CREATE FUNCTION refuse_one() RETURNS trigger AS $$ BEGIN IF NEW.variable_ = '" + name +
              "' AND NEW.convenio = '" + agreement + "' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
              "LANGUAGE plpgsql");
    c.execute("CREATE TRIGGER refuse_one BEFORE INSERT ON cvrv FOR EACH ROW EXECUTE FUNCTION refuse_one()");
  }
}

TEST_P(WndDupCnvTest, AReceiverWhoseCopyFailsHalfWayIsLeftUntouchedAndTheOthersAreCopied) {
  addNumberedVariables(150);
  refuseVariable("D001", "V0120");
  copyOntoBToEWhereD001Fails();
  EXPECT_EQ(countsOf("B001"), (Counts{6, 3, 156}));
  EXPECT_EQ(countsOf("D001"), Counts{});
  EXPECT_EQ(countsOf("E001"), (Counts{6, 3, 156}));
  // Reported in the run log even without the debug switch, which was then shown.
  Lines log = logLines();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].rfind(" NO SE DUPLICO EL CONVENIO D001 : ", 0), 0u) << log[2];
  EXPECT_EQ(opened.size(), 1u);
}

// The detail lines of the variables copied onto `receiver`, with the receiver's code taken out.
Lines variableLines(const Lines& log, const std::string& receiver) {
  const std::string head = " DUPLICANDO VARIABLES CONVENIO " + receiver + " ";
  Lines out;
  for (const auto& l : log)
    if (l.rfind(head, 0) == 0) out.push_back(l.substr(head.size()));
  return out;
}

// A copy longer than the database takes at once: every row is logged in the order read, those a
// receiver holds already too, the count leaves them out, and a refused row ends its receiver's
// log right before it.
TEST_P(WndDupCnvTest, ALongCopyLogsAndCountsEveryRowInOrderAndARefusedRowEndsItsReceiverThere) {
  setVariable("QTCV:DupCNV", "1");
  addNumberedVariables(300);
  addVariable("B001", "0100", "DIAS");  // held already by B001
  addVariable("B001", "0300", "V0005");
  addVariable("B001", "0300", "V0260");
  refuseVariable("D001", "V0280");
  ui.recordTextChanges(true);
  copyOntoBToEWhereD001Fails();
  EXPECT_EQ(countsOf("B001"), (Counts{6, 3, 306}));
  EXPECT_EQ(countsOf("D001"), Counts{});
  EXPECT_EQ(countsOf("E001"), (Counts{6, 3, 306}));
  Lines progress;
  for (const auto& change : ui.takeTextChanges())
    if (change.after.rfind("Se Duplicaron", 0) == 0) progress.push_back(change.after);
  EXPECT_EQ(progress, (Lines{"Se Duplicaron 6 Registros de Calendarios", "Se Duplicaron 3 Registros de Conceptos P",
                             "Se Duplicaron 303 Registros de Variables", "Se Duplicaron 6 Registros de Calendarios",
                             "Se Duplicaron 3 Registros de Conceptos P", "Se Duplicaron 6 Registros de Calendarios",
                             "Se Duplicaron 3 Registros de Conceptos P", "Se Duplicaron 306 Registros de Variables"}));
  Lines log = logLines();
  Lines whole = variableLines(log, "E001");
  ASSERT_EQ(whole.size(), 306u);
  EXPECT_EQ(variableLines(log, "B001"), whole);
  auto refused = std::find_if(whole.begin(), whole.end(), [](const std::string& l) { return l.find("V0280") != l.npos; });
  ASSERT_NE(refused, whole.end());
  EXPECT_EQ(variableLines(log, "D001"), Lines(whole.begin(), refused));
  auto failed = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind(" NO SE DUPLICO", 0) == 0; });
  ASSERT_NE(failed, log.end());
  EXPECT_EQ(failed->rfind(" NO SE DUPLICO EL CONVENIO D001 : ", 0), 0u) << *failed;
  EXPECT_EQ(std::next(failed)->rfind(" FILTRADO CPV ", 0), 0u) << "E001's copy follows: " << *std::next(failed);
}

TEST_P(WndDupCnvTest, AReceiverThatCannotHaveTheWriteLockInTimeIsLeftUntouchedAndTheLogSaysSo) {
  if (kind() != DbKind::SQLite) GTEST_SKIP() << "the write lock of the embedded database";
  auto run = open();
  auto w = ui.waitWindow(kDup);
  fill(w, "A001", "B001", "D001");
  periods(w, 1, 6);
  HeldWriteLock other;  // another process writes during the run
  w.press("?BtnAcp");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.text(), "NO se Duplicaron 2 Convenios (B001, D001): quedaron como estaban. Revise el registro del proceso");
  box.answer(MessageButton::Ok);
  w.waitClosed();
  run.join();
  other.release();
  EXPECT_EQ(countsOf("B001"), Counts{});
  EXPECT_EQ(countsOf("D001"), Counts{});
  const std::string busy = "Otro usuario esta grabando en la base de datos. Intente de nuevo en un momento.";
  Lines log = logLines();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], " NO SE DUPLICO EL CONVENIO B001 : " + busy);
  EXPECT_EQ(log[3], " NO SE DUPLICO EL CONVENIO D001 : " + busy);
}

TEST_P(WndDupCnvTest, CancelDuringTheRunStopsAfterTheAgreementInProgressAndARerunCompletesIt) {
  auto run = open();
  auto w = ui.waitWindow(kDup);
  fill(w, "A001", "B001", "E001");
  periods(w, 1, 6);
  postAll(w, {pressOf(w, "?BtnAcp"), pressOf(w, "?Cancel")});
  w.waitClosed();
  run.join();
  const Counts whole{6, 3, 6};
  EXPECT_EQ(countsOf("B001"), whole);
  EXPECT_EQ(countsOf("D001"), Counts{});
  EXPECT_EQ(countsOf("E001"), Counts{});

  auto again = open();
  w = ui.waitWindow(kDup);
  fill(w, "A001", "B001", "E001");
  periods(w, 1, 6);
  w.press("?BtnAcp");
  w.waitClosed();
  again.join();
  for (const char* receiver : {"B001", "D001", "E001"}) EXPECT_EQ(countsOf(receiver), whole) << receiver;
}

TEST_P(WndDupCnvTest, TheDebugSwitchIsReadWhenTheWindowOpens) {
  auto run = open();
  auto w = ui.waitWindow(kDup);
  setVariable("QTCV:DupCNV", "1");  // too late for this window
  fill(w, "A001", "B001", "B001");
  periods(w, 1, 6);
  w.press("?BtnAcp");
  w.waitClosed();
  run.join();
  EXPECT_EQ(logLines(), Lines{});
  EXPECT_TRUE(opened.empty());
}

// Runs duplication_child from A001 onto the range; returns its process id.
pid_t startChild(DbKind kind, const std::string& first, const std::string& last) {
  std::string program = QT1CV_DUPLICATION_CHILD;
  std::string driver = kind == DbKind::PostgreSQL ? "postgres" : "sqlite";
  std::string location = Database::config().location;
  std::string pattern = "A001";
  std::vector<char*> argv = {program.data(), driver.data(), location.data(), pattern.data(),
                             const_cast<char*>(first.c_str()), const_cast<char*>(last.c_str()), nullptr};
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  return pid;
}

TEST_P(WndDupCnvTest, ARunKilledAtAnyMomentLeavesEveryReceiverCopiedWholeOrUntouched) {
  for (int i = 1; i <= 60; ++i) addVariable("A001", "0200", "V" + twoDigits(i));
  const int receivers = 60;
  for (int i = 1; i <= receivers; ++i) addAgreement("R0" + twoDigits(i));
  const Counts whole{6, 3, 66};
  auto clearReceivers = [] {
    for (const char* t : {"CPV", "CPTV", "CVRV"})
      Database::connection().execute(std::string("DELETE FROM ") + t + " WHERE CONVENIO LIKE 'R0%'");
  };
  // One whole run shows how long a run takes here.
  auto began = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(startChild(kind(), "R001", "R060"), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  long span = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
  for (int i = 1; i <= receivers; ++i) ASSERT_EQ(countsOf("R0" + twoDigits(i)), whole);
  std::mt19937 random(2718);
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    clearReceivers();
    pid_t pid = startChild(kind(), "R001", "R060");
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % (span + 1)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    for (int i = 1; i <= receivers; ++i) {
      Counts c = countsOf("R0" + twoDigits(i));
      EXPECT_TRUE(c == whole || c == Counts{}) << "R0" << twoDigits(i) << " " << c;
    }
  }
}

QT1CV_INSTANTIATE_DB_SUITE(WndDupCnvTest);

}  // namespace
}  // namespace qt1cv
