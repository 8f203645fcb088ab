// Conditions on a browse: an SQL condition applied by the database while paging (on the main
// file's columns and, through EXISTS, on another file's), and equality filters that become part
// of the order's range.
#include <gtest/gtest.h>

#include "runtime/core/text.h"
#include "ui_fixture.h"

namespace qt1cv::uitest {
namespace {

using Lines = std::vector<std::string>;

class BrowseConditionTest : public UiTest {};

// Agreements "Condiciones" by code, three rows a page, with an entry locator and an entry whose
// text the condition may read; "?Apply" resets the window.
void BrwCond(const std::function<void(BrowseClass&, const std::string& typed)>& setup) {
  struct Manager : WindowManager {
    using WindowManager::WindowManager;
    Level TakeAccepted() override {
      Level l = WindowManager::TakeAccepted();
      if (accepted("?Apply")) Reset(true);
      return l;
    }
  };
  std::string typed;
  Window w("Condiciones");
  w.addList("?Browse:1", {{"Codigo", "", "@s20", 20, Align::Left}, {"Estado", "", "@s1", 1, Align::Left}});
  w.setPageSize("?Browse:1", 3);
  w.addEntry("?AGR:CODE", AGR.CODE, "@s20");
  w.addEntry("?Typed", Binding(typed, 20), "@s20");
  w.addButton("?Apply", "Aplicar");
  w.addButton("?Close", "Salir");
  Manager m(w, "Qt1cv:BrwCond");
  m.addFile(RelateAGR);
  m.addFile(RelatePER);
  m.AddItem("?Close", RequestCancelled);
  BrowseClass b(m, "?Browse:1", AccessAGR);
  b.AddSortOrder(AGR.AGRCODE);
  b.AddEntryLocator("?AGR:CODE");
  b.AddField(AGR.CODE);
  b.AddField(AGR.STATE);
  setup(b, typed);
  runProcedure(m);
}

// Every page from the top to the bottom, as the user pages down.
Lines allPages(WindowDriver& w) {
  Lines seen = w.column("?Browse:1", 1);
  while (w.state().find("?Browse:1")->list.moreBelow) {
    Lines before = w.column("?Browse:1", 1);
    w.scroll("?Browse:1", ScrollRequest::PageDown);
    Lines page = w.column("?Browse:1", 1);
    auto overlap = std::find(page.begin(), page.end(), before.back());
    seen.insert(seen.end(), overlap == page.end() ? page.begin() : overlap + 1, page.end());
  }
  return seen;
}

TEST_P(BrowseConditionTest, TheDatabaseAppliesTheConditionWhilePagingAndLocating) {
  for (int i = 1; i <= 12; ++i) addAgreement("C" + std::string(i < 10 ? "0" : "") + std::to_string(i), "n", i % 3 ? "C" : "A");
  TestDisplay ui;
  auto run = ui.start([] {
    BrwCond([](BrowseClass& b, const std::string&) { b.SetSqlFilter(SqlText("STATE = ") + SqlText::literal("A")); });
  });
  auto w = ui.waitWindow("Condiciones");
  EXPECT_EQ(allPages(w), (Lines{"C03", "C06", "C09", "C12"}));
  w.scroll("?Browse:1", ScrollRequest::PageUp);
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"C03", "C06", "C09"}));
  w.type("?AGR:CODE", "C07");
  EXPECT_EQ(w.rows("?Browse:1")[static_cast<std::size_t>(w.selectedRow("?Browse:1")) - 1][0], "C09");
  w.press("?Close");
  run.join();
}

TEST_P(BrowseConditionTest, AConditionOfOnlyParenthesesFiltersNothing) {
  for (const char* code : {"A1", "B2", "C3"}) addAgreement(code, "n", "C");
  for (const char* empty : {"( )", "()", "  ", "(( ) )"}) {
    SCOPED_TRACE(empty);
    TestDisplay ui;
    auto run = ui.start([empty] { BrwCond([empty](BrowseClass& b, const std::string&) { b.SetSqlFilter(SqlText(empty)); }); });
    auto w = ui.waitWindow("Condiciones");
    EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"A1", "B2", "C3"}));
    w.press("?Close");
    run.join();
  }
}

TEST_P(BrowseConditionTest, AnExistsOverAnotherFileFollowsTheBuffersAtEachRefill) {
  addAgreement("A1", "a");
  addAgreement("B2", "b");
  addAgreement("C3", "c");
  addAgreement("D4", "d");
  addPeriod("A1", 2019);
  addPeriod("B2", 2021);
  addPeriod("B2", 2022);  // two matching periods: still one row
  addPeriod("D4", 2020);
  TestDisplay ui;
  auto run = ui.start([] {
    BrwCond([](BrowseClass& b, const std::string& typed) {
      b.SetSqlFilter([&typed] {
        if (clip(typed).empty()) return SqlText();
        return sqlExists({FieldLink(PER.AGR, AGR.CODE)}, SqlText("UIPER.YEAR >= ") + SqlText::literal(typed));
      });
    });
  });
  auto w = ui.waitWindow("Condiciones");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"A1", "B2", "C3"}));
  struct Case {
    const char* year;
    Lines rows;
  } cases[] = {{"2020", {"B2", "D4"}}, {"2022", {"B2"}}, {"2023", {}}, {"", {"A1", "B2", "C3"}}};
  for (const auto& c : cases) {
    w.type("?Typed", c.year);
    w.press("?Apply");
    EXPECT_EQ(w.column("?Browse:1", 1), c.rows) << c.year;
  }
  w.press("?Close");
  run.join();
}

// Rows of the other file spread over the list, some of them twice, as an EXISTS over it pages
// forwards, backwards and from a located value; the same whether the database walks the other
// file's key (links on the whole key read), cannot (a name of both files in the condition), or
// tests each row (the EXISTS combined with another condition).
TEST_P(BrowseConditionTest, AnExistsOverAnotherFilePagesBothWaysAndLocates) {
  for (int i = 1; i <= 12; ++i) {
    std::string code = "C" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    addAgreement(code, "n", i == 6 ? "X" : "C");
    if (i % 3 == 0) {
      addPeriod(code, 2020);
      addPeriod(code, 2021);
    }
    if (i % 4 == 0) addPeriod(code, 2019);
  }
  auto recent = [] { return SqlText("UIPER.YEAR >= ") + SqlText::integer(2020); };
  struct Case {
    const char* name;
    std::function<void(BrowseClass&)> setup;
    Lines all;
  } cases[] = {
      {"walked", [&](BrowseClass& b) { b.SetSqlFilter(sqlExists({FieldLink(PER.AGR, AGR.CODE)}, recent())); },
       {"C03", "C06", "C09", "C12"}},
      {"a name of both files",
       [&](BrowseClass& b) { b.SetSqlFilter(sqlExists({FieldLink(PER.AGR, AGR.CODE)}, SqlText("_rid > 0 AND ") + recent())); },
       {"C03", "C06", "C09", "C12"}},
      {"combined",
       [&](BrowseClass& b) {
         b.AddSqlFilter([&] { return sqlExists({FieldLink(PER.AGR, AGR.CODE)}, recent()); });
         b.AddSqlFilter([] { return SqlText("STATE = ") + SqlText::literal("C"); });
       },
       {"C03", "C09", "C12"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestDisplay ui;
    auto run = ui.start([&c] { BrwCond([&c](BrowseClass& b, const std::string&) { c.setup(b); }); });
    auto w = ui.waitWindow("Condiciones");
    EXPECT_EQ(allPages(w), c.all);
    w.scroll("?Browse:1", ScrollRequest::PageUp);
    EXPECT_EQ(w.column("?Browse:1", 1), Lines(c.all.begin(), c.all.begin() + 3));
    w.type("?AGR:CODE", "C07");
    EXPECT_EQ(w.rows("?Browse:1")[static_cast<std::size_t>(w.selectedRow("?Browse:1")) - 1][0], "C09");
    w.scroll("?Browse:1", ScrollRequest::PageDown);
    EXPECT_EQ(w.column("?Browse:1", 1).back(), "C12");
    w.press("?Close");
    run.join();
  }
}

TEST_P(BrowseConditionTest, EqualityFiltersAfterARangeReadTheSameRowsInTheSameOrder) {
  for (auto [code, state] : {std::pair{"A1", "X"}, {"B2", "Y"}, {"C3", "X"}, {"D4", "x"}, {"E5", "X"}, {"F6", "X"}})
    addAgreement(code, std::string("n") + code, state);
  TestDisplay ui;
  // On AGRSTATE (state, code) the filter on the state is the first component: a range.
  auto run = ui.start([] {
    BrwCond([](BrowseClass& b, const std::string&) {
      b.AddSortOrder(AGR.AGRSTATE);
      static thread_local PERRecord wanted;  // a buffer of the caller's that holds the value
      wanted.AGR = "X";
      b.AddEqualityFilter(AGR.STATE, wanted.AGR);
    });
  });
  auto w = ui.waitWindow("Condiciones");
  EXPECT_EQ(allPages(w), (Lines{"A1", "C3", "E5", "F6"}));
  w.press("?Close");
  run.join();
}

TEST_P(BrowseConditionTest, AnEqualityFilterOffTheKeyFiltersTheRowsRead) {
  for (auto [code, state] : {std::pair{"A1", "X"}, {"B2", "Y"}, {"C3", "X"}, {"D4", "x"}, {"E5", "X"}, {"F6", "X"}})
    addAgreement(code, std::string("n") + code, state);
  TestDisplay ui;
  auto run = ui.start([] {
    BrwCond([](BrowseClass& b, const std::string&) {
      static thread_local PERRecord wanted;
      wanted.AGR = "X";
      b.AddEqualityFilter(AGR.STATE, wanted.AGR);  // on the code order: not a key component
    });
  });
  auto w = ui.waitWindow("Condiciones");
  EXPECT_EQ(allPages(w), (Lines{"A1", "C3", "E5", "F6"}));
  w.press("?Close");
  run.join();
}

QT1CV_INSTANTIATE_DB_SUITE(BrowseConditionTest);

}  // namespace
}  // namespace qt1cv::uitest
