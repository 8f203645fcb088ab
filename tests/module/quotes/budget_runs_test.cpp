// A budget is written whole or not at all: line keys never wait for the clock nor meet another
// process's, a run that fails half-way or is killed leaves the budget it found, two runs at once
// give the lines of two runs one after the other, and a window's generation that finds the budget
// another clerk's run has just written keeps it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <random>
#include <set>
#include <thread>

#include "module/quotes/budget_lines.h"
#include "module/quotes/quote_fixture.h"
#include "module/quotes/quote_run.h"
#include "module/quotes/quotes.h"
#include "platform/datamodule/budget_keys.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/date.h"
#include "runtime/data/database.h"
#include "runtime/ui/event_pump.h"
#include "runtime/ui/sql_loop.h"
#include "platform/calc/calc.h"

extern char** environ;

namespace qt1cv {
namespace {

class BudgetRunTest : public QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    addAgreement("C001");
    addAgreementMonths("C001", 1, 4);
  }
  void TearDown() override {
    setClockSource({});
    setTodaySource({});
    QuoteTest::TearDown();
  }
  static std::set<std::string> keys(const std::string& budget) {
    if (!Access.PTOM.isOpen()) Access.PTOM.open();
    std::set<std::string> out;
    SqlQueryLoop q(Access.PTOM, SqlOnError::E());
    q.each(SqlText("SELECT * FROM PTOM WHERE PTOM.PRESUPUESTO = ") + FNSQLFMT(budget),
           [&] { out.insert(PTOM.CNSPTOM.clip()); });
    return out;
  }
  static void addLineWithKey(const std::string& key, const std::string& budget = "OTRO") {
    if (!Access.PTOM.isOpen()) Access.PTOM.open();
    PTOM.clear();
    PTOM.PRESUPUESTO = budget;
    PTOM.CNSPTOM = key;
    ASSERT_EQ(Access.PTOM.insert(), Level::Benign);
  }
  // Adding a line of concept FAIL is refused by the database.
  void refuseConceptFail() {
    if (!Access.PTOM.isOpen()) Access.PTOM.open();
    Connection& c = Database::connection();
    if (kind() == DbKind::SQLite) {
      c.execute("CREATE TRIGGER ptom_fail BEFORE INSERT ON PTOM WHEN NEW.CONCEPTO = 'FAIL' "
                "BEGIN SELECT RAISE(ABORT, 'linea rechazada'); END");
    } else {
      c.execute("CREATE OR REPLACE FUNCTION ptom_fail() RETURNS trigger AS $$ BEGIN IF NEW.concepto = 'FAIL' THEN "
                "RAISE EXCEPTION 'linea rechazada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
      c.execute("CREATE TRIGGER ptom_fail BEFORE INSERT ON ptom FOR EACH ROW EXECUTE FUNCTION ptom_fail()");
    }
  }
};

TEST_P(BudgetRunTest, LinesWithinOneClockHundredthTakeTheNextFreeKeys) {
  setTodaySource([] { return makeDate(1, 2, 2030); });
  setClockSource([] { return 500L; });
  const std::string today = "20300102";
  addLineWithKey(today + "500");  // taken by a run of another process
  addLineWithKey(today + "502");
  addItem({.owner = "C001"});
  auto started = std::chrono::steady_clock::now();
  agreementRun(2, "C001");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(keys("C001"), (std::set<std::string>{today + "503", today + "504", today + "505", today + "506"}))
      << "after the day's highest key";
}

// Keys an older version took minutes ahead of the clock cost one failed insert, not one each.
TEST_P(BudgetRunTest, KeysTakenAheadOfTheClockArePassedAtOnce) {
  setTodaySource([] { return makeDate(1, 2, 2030); });
  setClockSource([] { return 500L; });
  if (!Access.PTOM.isOpen()) Access.PTOM.open();
  Database::connection().execute(
      "WITH RECURSIVE n(i) AS (SELECT 500 UNION ALL SELECT i + 1 FROM n WHERE i < 20500) "
      "INSERT INTO PTOM (PRESUPUESTO, CNSPTOM) SELECT 'OTRO', '20300102' || i FROM n");
  addItem({.owner = "C001"});
  agreementRun(2, "C001");
  EXPECT_EQ(keys("C001"), (std::set<std::string>{"2030010220501", "2030010220502", "2030010220503", "2030010220504"}));
}

// Keys an older version took among the numbers a long run is given cost those lines a new key
// each: the lines lie in the order they were written, their keys ascending, none of them taken.
TEST_P(BudgetRunTest, TakenKeysAmongALongRunsNumbersLeaveItsLinesInOrder) {
  setTodaySource([] { return makeDate(1, 2, 2030); });
  setClockSource([] { return 500L; });
  const std::set<std::string> taken = {"20300102600", "20300102770", "20300102771", "20300102790"};
  for (const std::string& key : taken) addLineWithKey(key);
  for (int i = 0; i < 80; ++i) addItem({.owner = "C001"});
  agreementRun(2, "C001");
  std::vector<long long> numbers;
  SqlQueryLoop q(Access.PTOM, SqlOnError::E());
  q.each(SqlText("SELECT * FROM PTOM WHERE PTOM.PRESUPUESTO = ") + FNSQLFMT("C001") + " ORDER BY PTOM._rid", [&] {
    EXPECT_FALSE(taken.count(PTOM.CNSPTOM.clip())) << PTOM.CNSPTOM.clip();
    numbers.push_back(std::stoll(PTOM.CNSPTOM.clip().substr(8)));
  });
  ASSERT_EQ(numbers.size(), 320u);
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_EQ(std::set<long long>(numbers.begin(), numbers.end()).size(), numbers.size());
}

// Each line's key takes the day it is written on: a run that passes midnight numbers its later
// lines under the new day, and a later run on the first day again under that one.
TEST_P(BudgetRunTest, ARunPastMidnightKeysItsLaterLinesUnderTheNewDay) {
  int asked = 0;
  setTodaySource([&] { return makeDate(1, 2, 2030) + (++asked > 2 ? 1 : 0); });
  setClockSource([] { return 500L; });
  addItem({.owner = "C001"});
  agreementRun(2, "C001");
  auto days = [](const std::set<std::string>& keys) {
    std::multiset<std::string> out;
    for (const std::string& key : keys) out.insert(key.substr(0, 8));
    return out;
  };
  std::multiset<std::string> first = days(keys("C001"));
  EXPECT_EQ(first.size(), 4u);
  EXPECT_GE(first.count("20300102"), 1u);
  EXPECT_GE(first.count("20300103"), 1u);
  EXPECT_EQ(first.count("20300102") + first.count("20300103"), 4u);
  setTodaySource([] { return makeDate(1, 2, 2030); });
  addAgreement("C002");
  addAgreementMonths("C002", 1, 4);
  addItem({.owner = "C002"});
  agreementRun(2, "C002");
  EXPECT_EQ(days(keys("C002")), (std::multiset<std::string>{"20300102", "20300102", "20300102", "20300102"}));
}

TEST_P(BudgetRunTest, ADayWithoutFreeNumbersRefusesTheRunAndWritesNothing) {
  setTodaySource([] { return makeDate(1, 2, 2030); });
  if (kind() == DbKind::PostgreSQL) {
    Database::ensureSchema(ptomcnsLayout());
    Database::connection().execute("INSERT INTO PTOMCNS (DIA, ULTIMO) VALUES (" +
                                   std::to_string(makeDate(1, 2, 2030)) + ", 2147483600)");
  } else {
    addLineWithKey("20300102" + std::to_string(kLargestBudgetKeyNumber));
  }
  addItem({.owner = "C001"});
  auto run = runAgreement(2, "C001");
  auto notice = ui.waitMessage();
  EXPECT_NE(notice.text().find("no se pueden agregar mas lineas de presupuesto hasta mañana"), std::string::npos)
      << notice.text();
  notice.answer(notice.buttons().front());
  run.join();
  EXPECT_EQ(lineCount("C001"), 0);
}

// Another clerk's run of the agreement holds it on a connection of its own and has written a
// line; a window's generation started meanwhile waits for it, then finds that budget and keeps it.
TEST_P(BudgetRunTest, AWindowsGenerationWaitsForAnotherRunOfTheAgreementAndKeepsItsBudget) {
  addItem({.owner = "C001"});
  std::promise<void> holding, done;
  std::thread other([&] {
    {
      Transaction tx;
      if (kind() == DbKind::PostgreSQL)
        Database::connection().execute("SELECT * FROM CNV WHERE CONVENIO = 'C001' FOR UPDATE");
      addLineWithKey("OTRO-1", "C001");
      holding.set_value();
      done.get_future().wait();
      tx.commit();
    }
    Access.PTOM.close();
    Database::closeThreadConnection();
  });
  holding.get_future().wait();
  auto run = ui.start([] {
    GenerationOfMissingBudget missing;
    O_COTIZAR("N", 2, "C001", 0);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(run.finished()) << "it waits for the other run";
  done.set_value();
  other.join();
  auto notice = ui.waitMessage();
  EXPECT_EQ(notice.text(), "Otro usuario acaba de generar el presupuesto de este convenio.");
  notice.answer(notice.buttons().front());
  run.join();
  EXPECT_EQ(keys("C001"), std::set<std::string>{"OTRO-1"});
}

TEST_P(BudgetRunTest, ARunThatFailsHalfWayLeavesTheBudgetItFound) {
  addItem({.owner = "C001", .rate = 100});
  agreementRun(2, "C001");
  const std::vector<Line> before = lines("C001");
  ASSERT_EQ(before.size(), 4u);
  // The refusal comes after the first run, so there is a committed budget of four lines to
  // preserve. The items added next include one that the database accepts, which gives the failing
  // run lines of its own to roll back.
  refuseConceptFail();
  addItem({.owner = "C001", .rate = 200, .code = "OF02"});
  addItem({.owner = "C001", .rate = 300, .conceptCode = "FAIL", .code = "OF03"});
  auto run = runAgreement(2, "C001");
  auto notice = ui.waitMessage();
  EXPECT_NE(notice.request().text.find("PTOM"), std::string::npos) << notice.request().text;
  // The run waits for its message to be answered, so this must come before the join. A message
  // without a default button is answered with Ok.
  notice.answer(notice.request().defaultButton ? notice.request().defaultButton : MessageButton::Ok);
  run.join();
  EXPECT_EQ(lines("C001"), before);
}

// A budget whose lines lie between another budget's (ids with gaps) and in one block, over more
// than one slice of the deletion: all of its lines go, every other line stays, every row counted.
TEST_P(BudgetRunTest, TheDeletionRemovesEveryLineOfTheBudgetAndNoOther) {
  if (!Access.PTOM.isOpen()) Access.PTOM.open();
  auto add = [](const std::string& budget, int n) {
    PTOM.clear();
    PTOM.PRESUPUESTO = budget;
    PTOM.CNSPTOM = budget + std::to_string(n);
    ASSERT_EQ(Access.PTOM.insert(), Level::Benign);
  };
  {
    Transaction tx;
    // The comma keeps both inserts in the loop body, so the rows of A and B alternate. With the
    // block below A has 1200 + 1300 = 2500 lines, and B has 1200 + 1 = 1201.
    for (int n = 0; n < 1200; ++n) add("A", n), add("B", n);  // interleaved
    for (int n = 1200; n < 2500; ++n) add("A", n);           // one block
    add("B", 1200);
    tx.commit();
  }
  // The deletion takes no budget argument; it reads the budget from this global.
  GLO.CONVENIO = "A";
  EventPump pump(nullptr);
  {
    // The caller opens and commits the transaction around the deletion.
    Transaction tx;
    ASSERT_TRUE(BorrarLineasPresupuesto(pump));
    tx.commit();
  }
  EXPECT_EQ(lineCount("A"), 0);
  EXPECT_EQ(keys("B").size(), 1201u);
  // 2500 deleted lines give 25 pumps, one for each hundred.
  EXPECT_EQ(pump.pumps(), 25);
}

TEST_P(BudgetRunTest, TwoRunsAtOnceGiveTheLinesOfTwoRunsInTurn) {
  addAgreement("C002");
  addAgreementMonths("C002", 1, 3);
  addGroupingConcept("G1", "1010", 10);
  for (int i = 0; i < 20; ++i) {
    addItem({.owner = "C001", .rate = 100.0 + i, .grouping = "G1", .iva = 19, .code = "A" + std::to_string(i)});
    addItem({.owner = "C002", .type = "I", .rate = 50.0 + i, .admon = 10, .code = "B" + std::to_string(i)});
  }
  agreementRun(2, "C001");
  agreementRun(2, "C002");
  const std::vector<Line> first = lines("C001"), second = lines("C002");
  removeLines("C001");
  removeLines("C002");
  {
    auto a = runAgreement(2, "C001");
    auto b = runAgreement(2, "C002");
    a.join();
    b.join();
  }
  EXPECT_EQ(lines("C001"), first);
  EXPECT_EQ(lines("C002"), second);
}

// Starts a run in a separate process on the same database, so that it can be killed without ending
// the test. The argument strings are locals, which is enough because the new process has its own
// copy of them when posix_spawn returns.
pid_t startChild(DbKind kind, const std::string& agreement) {
  std::string program = QT1CV_QUOTE_CHILD;
  std::string driver = kind == DbKind::PostgreSQL ? "postgres" : "sqlite";
  std::string location = Database::config().location;
  std::vector<char*> argv = {program.data(), driver.data(), location.data(), const_cast<char*>(agreement.c_str()), nullptr};
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  return pid;
}

int waitChild(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two processes generate at once, each from its own clock: every line of both is written.
TEST_P(BudgetRunTest, TwoProcessesAtOnceWriteEveryLineOfBoth) {
  addAgreement("C002");
  addAgreementMonths("C002", 1, 4);
  for (int i = 0; i < 150; ++i) {
    addItem({.owner = "C001", .rate = 100.0 + i, .code = "A" + std::to_string(i)});
    addItem({.owner = "C002", .rate = 100.0 + i, .code = "B" + std::to_string(i)});
  }
  registerDataFiles();
  Database::ensureAllSchemas();  // made by the owner before clerks start
  pid_t first = startChild(kind(), "C001"), second = startChild(kind(), "C002");
  EXPECT_EQ(waitChild(first), 0);
  EXPECT_EQ(waitChild(second), 0);
  Access.PTOM.close(), Access.PTOM.open();
  EXPECT_EQ(keys("C001").size(), 600u);
  EXPECT_EQ(keys("C002").size(), 600u);
}

TEST_P(BudgetRunTest, AKilledRunLeavesTheBudgetItFoundOrTheWholeNewOne) {
  for (int i = 0; i < 60; ++i) addItem({.owner = "C001", .rate = 100.0 + i, .code = "K" + std::to_string(i)});
  agreementRun(2, "C001");
  const std::set<std::string> before = keys("C001");
  ASSERT_EQ(before.size(), 240u);
  std::mt19937 random(20240);
  int completed = 0;
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    pid_t pid = startChild(kind(), "C001");
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 150));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Access.PTOM.close(), Access.PTOM.open();
    std::set<std::string> now = keys("C001");
    for (const std::string& k : before) ASSERT_TRUE(now.count(k)) << "line " << k << " lost";
    ASSERT_TRUE(now.size() == before.size() || now.size() == 2 * before.size()) << now.size() << " lines";
    if (now.size() == before.size()) continue;
    ++completed;  // the child committed before it was killed: back to the budget it found
    SqlQueryLoop q(Access.PTOM, SqlOnError::E());
    q.each(SqlText("SELECT * FROM PTOM WHERE PTOM.PRESUPUESTO = ") + FNSQLFMT("C001"), [&] {
      if (!before.count(PTOM.CNSPTOM.clip())) {
        ASSERT_EQ(Access.PTOM.tryRemove(), Level::Benign);
      }
    });
  }
  RecordProperty("completed", completed);
}

QT1CV_INSTANTIATE_DB_SUITE(BudgetRunTest);

}  // namespace
}  // namespace qt1cv
