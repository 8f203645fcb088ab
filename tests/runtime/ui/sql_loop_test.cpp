// The SQL pass-through loop as its callers use it: rows in order into the buffer, literals that
// cannot change the statement, each variant's handling of a refused statement before any row,
// statements too long for the buffer, the debug switch and the event pump.
#include "runtime/ui/sql_loop.h"

#include <gtest/gtest.h>

#include "runtime/data/error.h"
#include "runtime/ui/event_pump.h"
#include "ui_fixture.h"

namespace qt1cv::uitest {
namespace {

using Lines = std::vector<std::string>;

class SqlLoopTest : public UiTest {};

// The codes of the rows read, in order.
Lines codesOf(SqlQueryLoop& q, const SqlText& statement) {
  Lines out;
  q.each(statement, [&] { out.push_back(AGR.CODE.clip()); });
  return out;
}

TEST_P(SqlLoopTest, RowsComeOneByOneInTheBufferAndLiteralsStayValues) {
  addAgreement("A1", "Alfa");
  addAgreement("B2", "O'Brien");
  addAgreement("C3", "Gamma");
  AccessAGR.open();
  SqlQueryLoop q(AccessAGR, SqlOnError::B());
  SqlText range = SqlText("SELECT * FROM UIAGR  WHERE  UIAGR.CODE  >= ") + SqlText::literal("B") +
                  " ORDER BY UIAGR.CODE DESC ";
  EXPECT_EQ(codesOf(q, range), (Lines{"C3", "B2"}));
  // A value holding the delimiter is one value: it matches its own row and cannot widen the query.
  EXPECT_EQ(codesOf(q, SqlText("SELECT * FROM UIAGR WHERE NAME = ") + SqlText::literal("O'Brien")), (Lines{"B2"}));
  EXPECT_EQ(codesOf(q, SqlText("SELECT * FROM UIAGR WHERE NAME = ") + SqlText::literal("x' OR '1'='1")), Lines{});
  EXPECT_EQ(q.buffer().text(), "SELECT * FROM UIAGR WHERE NAME = 'x'' OR ''1''=''1'");
  AccessAGR.close();
}

struct VariantCase {
  const char* name;
  SqlOnError onError;
  Lines messages;   // texts shown, in order ("{S}" stands for the statement)
  bool stop;        // the last message is the stop dialog
  bool clipboard;   // the statement was put on the clipboard
  Lines logged;     // variant F's log
};

std::string withStatement(std::string text, const std::string& statement) {
  auto at = text.find("{S}");
  if (at != std::string::npos) text.replace(at, 3, statement);
  return text;
}

TEST_P(SqlLoopTest, ARefusedStatementIsReportedInItsVariantBeforeAnyRow) {
  addAgreement("A1", "Alfa");
  const std::string bad = "SELECT * FROM UIAGR WHERE NOSUCH = 'x'";
  std::vector<std::pair<std::string, std::string>> log;
  auto logger = [&](const std::string& driver, const std::string& statement) { log.emplace_back(driver, statement); };
  const VariantCase cases[] = {
      {"A", SqlOnError::A("  UIAGR "), {"Error de la base de datos  UIAGR {D}"}, true, false, {}},
      {"B", SqlOnError::B(), {"90 {D}"}, true, false, {}},
      {"C", SqlOnError::C(), {"Error de la base de datos {D} {S}"}, true, true, {}},
      {"D", SqlOnError::D("ERROR TABLA DTUP "), {"ERROR TABLA DTUP {D}", "{S}"}, false, true, {}},
      {"E", SqlOnError::E(), {}, false, false, {}},
      {"F", SqlOnError::F(logger), {}, false, false, {"{S}"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    TestDisplay ui;
    long rows = 0;
    std::string driver;
    auto run = ui.start([&] {
      AccessAGR.open();
      SqlQueryLoop q(AccessAGR, c.onError);
      rows = q.each(SqlText(bad + "  "), [&] { ++rows; });
      driver = errorStatus().fileError;
      AccessAGR.close();
    });
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
      auto box = ui.waitMessage();
      EXPECT_EQ(box.icon() == Icon::Stop, c.stop && i + 1 == c.messages.size());
      if (c.clipboard && i + 1 == c.messages.size()) {
        EXPECT_EQ(ui.clipboard(), bad);
      }
      box.answer(box.buttons().back());  // Ignore on the stop dialog: the routine goes on
      EXPECT_FALSE(box.text().empty());
    }
    run.join();
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(driver.empty());
    Lines shown;
    for (const auto& m : ui.messagesShown()) shown.push_back(m.text);
    Lines expected;
    for (auto m : c.messages) {
      auto at = m.find("{D}");
      if (at != std::string::npos) m.replace(at, 3, driver);
      expected.push_back(withStatement(m, bad));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(ui.clipboardHistory(), c.clipboard ? Lines{bad} : Lines{});
    ASSERT_EQ(log.size(), c.logged.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i].first, driver);
      EXPECT_EQ(log[i].second, withStatement(c.logged[i], bad));
    }
  }
}

TEST_P(SqlLoopTest, EndingAtTheStopDialogEndsTheProcedure) {
  TestDisplay ui;
  bool aborted = false;
  auto run = ui.start([&] {
    AccessAGR.open();
    SqlQueryLoop q(AccessAGR, SqlOnError::A(" "));
    try {
      q.open("SELECT * FROM NOSUCHTABLE");
    } catch (const ProcedureAbort&) {
      aborted = true;
    }
    AccessAGR.close();
  });
  ui.waitMessage().answer(MessageButton::Abort);
  run.join();
  EXPECT_TRUE(aborted);
}

TEST_P(SqlLoopTest, AStatementTooLongForItsBufferIsRefusedWholeNeverCut) {
  addAgreement("A1", "Alfa");
  TestDisplay ui;
  Lines logged;
  long rows = -1;
  std::string kept;
  // 2048 bytes hold 2047 characters: a statement of exactly that length runs, one more is refused.
  std::string fits = "SELECT * FROM UIAGR WHERE CODE <> ";
  fits += "'" + std::string(2047 - fits.size() - 2, 'x') + "'";
  auto run = ui.start([&] {
    AccessAGR.open();
    SqlQueryLoop q(AccessAGR, SqlOnError::C(), 2048);
    q.setDebugLog([&](const std::string& s) { logged.push_back(s); });
    EXPECT_TRUE(q.open(SqlText(fits)));
    EXPECT_TRUE(q.next());
    rows = q.each(SqlText(fits + "x"), [] {});
    kept = q.buffer().text();
    AccessAGR.close();
  });
  auto box = ui.waitMessage();
  EXPECT_EQ(box.icon(), Icon::Stop);
  EXPECT_NE(box.text().find("Sentencia SQL demasiado larga"), std::string::npos);
  EXPECT_NE(box.text().find(fits + "x"), std::string::npos) << "the whole statement is shown";
  box.answer(MessageButton::Ignore);
  run.join();
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(kept, fits) << "the buffer keeps the statement it held";
  EXPECT_EQ(logged, Lines{fits}) << "only what runs is logged";
  EXPECT_EQ(ui.clipboard(), fits + "x");
}

TEST_P(SqlLoopTest, TheEventPumpRunsEveryHundredRows) {
  AccessAGR.open();
  {
    Transaction tx;
    for (int i = 0; i < 250; ++i) addAgreement("K" + std::to_string(1000 + i), "n");
    tx.commit();
  }
  SqlQueryLoop q(AccessAGR, SqlOnError::B());
  EventPump pump(nullptr);
  EXPECT_EQ(q.each("SELECT * FROM UIAGR", [] {}, &pump), 250);
  EXPECT_EQ(pump.pumps(), 2);
  AccessAGR.close();
}

QT1CV_INSTANTIATE_DB_SUITE(SqlLoopTest);

}  // namespace
}  // namespace qt1cv::uitest
