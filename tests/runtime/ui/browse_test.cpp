// Browses as a user works them: rights on the update buttons, tabs and sort orders, locators,
// paging, master columns, and the update round trip.
#include <gtest/gtest.h>

#include "runtime/ui/globals.h"
#include "ui_fixture.h"

namespace qt1cv::uitest {
namespace {

using Lines = std::vector<std::string>;

// Shared base of the suites below. Each derives a class of its own so that it can be instantiated
// with its own set of databases.
class BrowseTest : public UiTest {
 protected:
  // C01 .. C<n>, named "Nombre 01" ...
  void addNumbered(int n) {
    for (int i = 1; i <= n; ++i) {
      // The zero padding makes text order and numeric order agree: without it "C10" would sort
      // before "C2", and the pages the tests expect would not hold.
      std::string k = (i < 10 ? "0" : "") + std::to_string(i);
      addAgreement("C" + k, "Nombre " + k);
    }
  }
};

// ----- rights on the update buttons -----

struct RightsCase {
  const char* name;
  RightsFlags flags;
  const char* ruleHides;      // control hidden by a control rule, or nullptr
  const char* visible;        // update buttons shown: letters of I, C, D
  const char* working;        // actions that open the form
  // Compared as the text "request " plus this number, and only in cases where Insert opens the
  // form; a 0 where no action works is never looked at.
  int formRequestOfInsert;    // what the form is asked when Insert works
};

class BrowseRightsTest : public BrowseTest {};

TEST_P(BrowseRightsTest, UpdateButtonsFollowTheWindowsRights) {
  // Expected letters are in the order I, C, D, the order in which the loops below collect them.
  // The last case is the odd one: with no flag set all three buttons show and work, but Insert
  // asks the form to view, not to insert.
  const RightsCase cases[] = {
      {"view only", {false, false, false, true}, nullptr, "", "", 0},
      {"add only", {true, false, false, false}, nullptr, "I", "I", InsertRecord},
      {"all, a rule hides Delete", kAllRights, "?Delete:3", "IC", "IC", InsertRecord},
      {"all flags 0", RightsFlags{}, nullptr, "ICD", "ICD", ViewRecord},
  };
  const std::pair<char, const char*> buttons[] = {{'I', "?Insert:3"}, {'C', "?Change:3"}, {'D', "?Delete:3"}};
  addAgreement("A1", "Alfa");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw.grant("Qt1cv:BrwAGR", c.flags);
    if (c.ruleHides) fw.rule("Qt1cv:BrwAGR", c.ruleHides, "1 ");
    TestDisplay ui;
    auto run = ui.start(BrwAGR);
    auto list = ui.waitWindow("Convenios de Facturacion");
    // Holds in all four cases, even where buttons show; the next test has the menu filled.
    EXPECT_TRUE(list.popup("?Browse:1").empty());
    std::string visible, working;
    for (auto [letter, button] : buttons)
      if (!list.hidden(button)) visible += letter;
    EXPECT_EQ(visible, c.visible);
    // Keys and the double-click reach only the actions that may run.
    for (auto [letter, key] : {std::pair{'I', KeyCode::Insert}, {'C', KeyCode::MouseLeft2}, {'D', KeyCode::Delete}}) {
      list.chooseRow("?Browse:1", 1);
      list.key(key, "?Browse:1");
      // Two open windows are the list and the form; a count of one means that the key did nothing.
      if (ui.openWindows().size() == 2) {
        working += letter;
        auto form = ui.waitWindow("Registro de Convenio");
        if (letter == 'I') {
          EXPECT_EQ(form.status(0), "request " + std::to_string(c.formRequestOfInsert));
        }
        // Cancelling leaves A1 in the database, so the next key, and the next case, still has a
        // row to act on.
        form.press("?Cancel");
      }
    }
    EXPECT_EQ(working, c.working);
    list.press("?Close");
    run.join();
    // The rule outlives the procedure that read it. Left in place, it would still hide Delete in
    // the "all flags 0" case, which expects "ICD".
    fw.rule("Qt1cv:BrwAGR", "?Delete:3", "  ");
  }
}

TEST_P(BrowseRightsTest, WithAllRightsThePopupMenuMimicsTheButtons) {
  addAgreement("A1", "Alfa");
  TestDisplay ui;
  auto run = ui.start(BrwAGR);
  auto list = ui.waitWindow("Convenios de Facturacion");
  EXPECT_EQ(list.popup("?Browse:1"), (Lines{"&Insertar", "&Cambiar", "&Borrar"}));
  list.choosePopup("?Browse:1", "Cambiar");
  auto form = ui.waitWindow("Registro de Convenio");
  EXPECT_EQ(form.status(0), "request 2");
  form.press("?Cancel");
  list.press("?Close");
  run.join();
}

// The request is set inside the started procedure, right before BrwAGR reads it. Buttons and
// double-click are then tried together, and the one title in the list of opened windows shows that
// none of them led to a form.
TEST_P(BrowseRightsTest, ABrowseOpenedInViewModeAttachesNoUpdateAction) {
  addAgreement("A1", "Alfa");
  TestDisplay ui;
  auto run = ui.start([] {
    GlobalRequest = ViewRecord;
    BrwAGR();
  });
  auto list = ui.waitWindow("Convenios de Facturacion");
  for (const char* button : {"?Insert:3", "?Change:3", "?Delete:3"}) list.press(button);
  list.doubleClick("?Browse:1", 1);
  EXPECT_EQ(ui.windowsOpened(), Lines{"Convenios de Facturacion"});
  EXPECT_TRUE(list.popup("?Browse:1").empty());
  list.press("?Close");
  run.join();
}

// ----- sort orders, locators, paging -----

// Three tabs over AGR; orders added tab 2 (name), tab 3 (state), tab 1 (code) last.
void BrwAGR3() {
  Window w("Tres Ordenes");
  w.addList("?Browse:1", {{"Codigo", "", "@s20", 20, Align::Left}});
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por Codigo", "?CurrentTab");
  w.addTab("?Tab:2", "Por Nombre", "?CurrentTab");
  w.addTab("?Tab:3", "Por Estado", "?CurrentTab");
  w.addButton("?Close", "Salir");
  WindowManager m(w, "Qt1cv:BrwAGR3");
  m.addFile(RelateAGR);
  m.AddItem("?Close", RequestCancelled);
  BrowseClass b(m, "?Browse:1", AccessAGR);
  b.AddSortOrder(AGR.AGRNAME);
  b.AddSortOrder(AGR.AGRSTATE);
  // The order added last serves the first tab, while the first and second added serve tabs 2 and
  // 3. Moving this call up would shift the order of every tab.
  b.AddSortOrder(AGR.AGRCODE);
  b.AddField(AGR.CODE);
  runProcedure(m);
}

class BrowseOrderTest : public BrowseTest {};

// The rows are chosen so that the three orders all differ and B2 changes place with each: row 2 by
// code, row 1 by name, row 3 by state. A highlight that stayed on a row number instead of the
// record would fail.
TEST_P(BrowseOrderTest, EachTabUsesItsSortOrderAndKeepsTheHighlightedRow) {
  addAgreement("A1", "Zeta", "B");
  addAgreement("B2", "alfa", "C");
  addAgreement("C3", "Media", "A");
  TestDisplay ui;
  auto run = ui.start(BrwAGR3);
  auto w = ui.waitWindow("Tres Ordenes");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"A1", "B2", "C3"}));
  w.chooseRow("?Browse:1", 2);  // B2
  w.selectTab("?CurrentTab", 2);
  // Compared byte by byte, "alfa" would come last, as lower-case letters follow the capitals of
  // "Media" and "Zeta".
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"B2", "C3", "A1"}));  // names without regard to case
  EXPECT_EQ(w.selectedRow("?Browse:1"), 1);
  w.selectTab("?CurrentTab", "Por Estado");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"C3", "A1", "B2"}));
  EXPECT_EQ(w.selectedRow("?Browse:1"), 3);
  w.selectTab("?CurrentTab", 1);
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"A1", "B2", "C3"}));
  w.press("?Close");
  run.join();
}

TEST_P(BrowseOrderTest, EntryLocatorsMoveToTheFirstRowAtOrAfterTheText) {
  addNumbered(12);
  addAgreement("B1", "beta");
  TestDisplay ui;
  auto run = ui.start(BrwAGR);
  auto w = ui.waitWindow("Convenios de Facturacion");
  // Thirteen rows, five to a page. A located row goes to the top if enough rows follow: C05 does.
  // After C11 there is only C12, so the page is filled from above and C11 lands on row 4. C055 is
  // not there and gives the next code, C06; ZZ is past the end and gives the last row; an empty
  // text gives the first.
  struct Case {
    const char* typed;
    Lines page;
    int selected;
  } cases[] = {
      {"C05", {"C05", "C06", "C07", "C08", "C09"}, 1},
      {"C11", {"C08", "C09", "C10", "C11", "C12"}, 4},
      {"C055", {"C06", "C07", "C08", "C09", "C10"}, 1},
      {"ZZ", {"C08", "C09", "C10", "C11", "C12"}, 5},
      {"", {"B1", "C01", "C02", "C03", "C04"}, 1},
  };
  for (const auto& c : cases) {
    w.type("?AGR:CODE", c.typed);
    EXPECT_EQ(w.column("?Browse:1", 1), c.page) << c.typed;
    EXPECT_EQ(w.selectedRow("?Browse:1"), c.selected) << c.typed;
    // The locator is bound to the key field, which now holds the highlighted row.
    EXPECT_EQ(w.text("?AGR:CODE"), c.page[static_cast<std::size_t>(c.selected) - 1]) << c.typed;
  }
  w.selectTab("?CurrentTab", 2);
  // Typed in capitals to find a lower-case name. In a byte order "BE" would stop at "Nombre 01",
  // since "N" sorts before "b".
  w.type("?AGR:NAME", "BE");
  EXPECT_EQ(w.rows("?Browse:1")[static_cast<std::size_t>(w.selectedRow("?Browse:1")) - 1][1], "beta");
  w.press("?Close");
  run.join();
}

TEST_P(BrowseOrderTest, PagingReadsByKeyAndNeverSkipsOrRepeatsEqualKeys) {
  // With all names equal, the name alone cannot say where a page ended: reading on from "after
  // Igual" would skip the remaining rows, and "from Igual" would repeat the first ones. The rows
  // have to come in code order within the name.
  for (int i = 1; i <= 12; ++i) addAgreement("D" + std::string(i < 10 ? "0" : "") + std::to_string(i), "Igual");
  TestDisplay ui;
  auto run = ui.start(BrwAGR);
  auto w = ui.waitWindow("Convenios de Facturacion");
  w.selectTab("?CurrentTab", 2);  // by name: every name the same
  Lines seen = w.column("?Browse:1", 1);
  EXPECT_TRUE(w.state().find("?Browse:1")->list.moreBelow);
  w.scroll("?Browse:1", ScrollRequest::PageDown);
  for (auto& c : w.column("?Browse:1", 1)) seen.push_back(c);
  w.scroll("?Browse:1", ScrollRequest::PageDown);  // the last page is kept full
  Lines last = w.column("?Browse:1", 1);
  EXPECT_EQ(last, (Lines{"D08", "D09", "D10", "D11", "D12"}));
  EXPECT_EQ(w.selectedRow("?Browse:1"), 5);
  EXPECT_FALSE(w.state().find("?Browse:1")->list.moreBelow);
  // The pages are D01 to D05, D06 to D10 and D08 to D12. The last overlaps by three rows, so only
  // D11 and D12 are added, making 5 + 5 + 2 = 12.
  seen.insert(seen.end(), last.begin() + 3, last.end());
  Lines all;
  for (int i = 1; i <= 12; ++i) all.push_back("D" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  EXPECT_EQ(seen, all);

  w.scroll("?Browse:1", ScrollRequest::PageUp);
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"D03", "D04", "D05", "D06", "D07"}));
  w.scroll("?Browse:1", ScrollRequest::Top);
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"D01", "D02", "D03", "D04", "D05"}));
  EXPECT_FALSE(w.state().find("?Browse:1")->list.moreAbove);
  // From row 1, four steps take the highlight to row 5 and the fifth scrolls the list by one, so
  // the page starts at D02 with the highlight still on row 5.
  for (int i = 0; i < 5; ++i) w.scroll("?Browse:1", ScrollRequest::RowDown);
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"D02", "D03", "D04", "D05", "D06"}));
  EXPECT_EQ(w.selectedRow("?Browse:1"), 5);
  w.scroll("?Browse:1", ScrollRequest::RowUp);
  w.scroll("?Browse:1", ScrollRequest::Bottom);
  EXPECT_EQ(w.column("?Browse:1", 1), last);
  w.press("?Close");
  run.join();
}

TEST_P(BrowseOrderTest, InsertHighlightsTheNewRowAndDeleteTheNextOne) {
  addNumbered(8);
  TestDisplay ui;
  auto run = ui.start(BrwAGR);
  auto w = ui.waitWindow("Convenios de Facturacion");
  w.press("?Insert:3");
  auto form = ui.waitWindow("Registro de Convenio");
  EXPECT_EQ(form.text("?AGR:STATE"), "C");  // primed
  // Sorts between C04 and C05, so the new row belongs in the middle of the list and not at an end.
  form.type("?AGR:CODE", "C045");
  form.type("?AGR:NAME", "Nuevo");
  form.press("?OK");
  auto rows = w.rows("?Browse:1");
  EXPECT_EQ(rows[static_cast<std::size_t>(w.selectedRow("?Browse:1")) - 1], (Lines{"C045", "Nuevo"}));

  w.chooseRow("?Browse:1", 2);
  // Both codes are read from the screen before the delete, because where the page stands after the
  // insert is not fixed by this test. Row 3 is the one expected to take the highlight.
  std::string doomed = w.rows("?Browse:1")[1][0];
  std::string next = w.rows("?Browse:1")[2][0];
  w.press("?Delete:3");
  auto del = ui.waitWindow("Registro de Convenio");
  EXPECT_EQ(del.text("?AGR:CODE"), doomed);
  del.press("?OK");
  Lines codes = w.column("?Browse:1", 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), doomed), 0);
  EXPECT_EQ(codes[static_cast<std::size_t>(w.selectedRow("?Browse:1")) - 1], next);
  w.press("?Close");
  run.join();
}

// Agreements by code, updated through frmAGR; after each update run the procedure notes how many
// rows its list shows.
void BrwAGRCounted(std::vector<int>& shown) {
  Window w("Convenios Contados");
  w.addList("?Browse:1", {{"Codigo", "", "@s20", 20, Align::Left}});
  addUpdateButtons(w);
  w.addButton("?Close", "Salir");
  WindowManager m(w, "Qt1cv:BrwAGRCounted");
  m.addFile(RelateAGR);
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, frmAGR);
  BrowseClass b(m, "?Browse:1", AccessAGR);
  b.AddSortOrder(AGR.AGRCODE);
  b.AddField(AGR.CODE);
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  // The vector belongs to the caller and is written while the procedure runs, so it has to outlive
  // the run and be read only after the join.
  b.OnUpdateDone([&] { shown.push_back(b.rowCount()); });
  runProcedure(m);
}

TEST_P(BrowseOrderTest, TheProcedureHearsOfEachUpdateRunOnceTheListShowsWhatItDid) {
  addNumbered(2);
  std::vector<int> shown;
  TestDisplay ui;
  auto run = ui.start([&] { BrwAGRCounted(shown); });
  auto w = ui.waitWindow("Convenios Contados");
  w.press("?Insert:3");
  auto form = ui.waitWindow("Registro de Convenio");
  form.type("?AGR:CODE", "C045");
  form.type("?AGR:NAME", "Nuevo");
  form.press("?OK");
  w.press("?Insert:3");
  ui.waitWindow("Registro de Convenio").press("?Cancel");
  w.chooseRow("?Browse:1", 1);
  w.press("?Delete:3");
  ui.waitWindow("Registro de Convenio").press("?OK");
  w.press("?Close");
  run.join();
  // Two rows, one inserted: 3; a cancelled insert still reports, with 3 unchanged; one deleted: 2.
  // A hook called before the list was refilled would have noted 2, 3, 3.
  EXPECT_EQ(shown, (std::vector<int>{3, 3, 2}));
}

TEST_P(BrowseOrderTest, MasterColumnsShowBlankWhenTheMasterIsMissing) {
  addAgreement("A1", "Alfa");
  addAgreement("B2", "Beta");
  addPeriod("A1", 2020);
  addPeriod("X9", 2021);
  addPeriod("B2", 2022);
  TestDisplay ui;
  auto run = ui.start(BrwPER);
  auto w = ui.waitWindow("Periodos");
  // X9 has no agreement and comes right after B2, so a name left in the buffer from the row before
  // would show here as "Beta".
  EXPECT_EQ(w.rows("?Browse:1"), (std::vector<Lines>{{"A1", "2020", "Alfa"}, {"B2", "2022", "Beta"}, {"X9", "2021", ""}}));
  w.scroll("?Browse:1", ScrollRequest::Locate, "B");  // step locator
  EXPECT_EQ(w.selectedRow("?Browse:1"), 2);
  w.press("?Close");
  run.join();
}


// The periods of the agreement in AGR (a range read from the live buffer at each refill), with a
// filter on a local, a row hook that leaves out hidden notes and a derived column.
struct PeriodsOfAgreement : BrowseClass {
  using BrowseClass::BrowseClass;
  RecordStatus ValidateRecord() override { return PER.NOTE == "oculto" ? RecordStatus::Filtered : RecordStatus::Ok; }
  void SetQueueRecord() override {
    // The base call comes first and fills the cells of the added fields, year and note; the third
    // cell, index 2, has no field and is set afterwards.
    BrowseClass::SetQueueRecord();
    cells()[2] = "[" + PER.AGR.clip() + "]";
  }
};

void BrwPERcnv() {
  struct Manager : WindowManager {
    using WindowManager::WindowManager;
    Level TakeAccepted() override {
      Level l = WindowManager::TakeAccepted();
      // The buffer must change before the Reset below, as the refill takes the range's value from
      // it. A new minimum year needs only the Reset.
      if (accepted("?Next")) AGR.CODE = "A1";
      if (accepted("?Next") || accepted("?MinYear")) Reset();
      return l;
    }
  };
  // Declared first, so it is destroyed after the window and the browse, whose entry and filter
  // refer to it. At 0 it lets every year in the test through.
  long minYear = 0;
  Window w("Periodos del Convenio");
  w.addList("?Browse:1", {{"Ano", "", "@n04", 4, Align::Right},
                          {"Nota", "", "@s20", 20, Align::Left},
                          {"Convenio", "", "@s22", 22, Align::Left}});
  w.addEntry("?MinYear", Binding(minYear), "@n04");
  w.addButton("?Next", "Siguiente");
  w.addButton("?Close", "Salir");
  Manager m(w, "Qt1cv:BrwPERcnv");
  m.addFile(RelatePER);
  m.AddItem("?Close", RequestCancelled);
  PeriodsOfAgreement b(m, "?Browse:1", AccessPER);
  b.AddSortOrder(PER.PERKEY);
  b.AddRange(PER.AGR, AGR.CODE);
  b.SetFilter([&] { return PER.YEAR.lng() >= minYear; });
  b.AddField(PER.YEAR);
  b.AddField(PER.NOTE);
  runProcedure(m);
}

// For B2 the hook drops the 2020 note, leaving 2018 and 2022. "?Next" moves the range to A1 with
// its three years, and a minimum of 2020 then drops 2019. C3 is in neither range and must not
// appear.
TEST_P(BrowseOrderTest, RangesFiltersAndRowHooksAreReadAtEachRefill) {
  for (long y : {2019, 2020, 2021}) addPeriod("A1", y, "a");
  addPeriod("B2", 2018, "b");
  addPeriod("B2", 2020, "oculto");
  addPeriod("B2", 2022, "b");
  addPeriod("C3", 2020, "c");
  TestDisplay ui;
  auto run = ui.start([] {
    AGR.CODE = "B2";
    BrwPERcnv();
  });
  auto w = ui.waitWindow("Periodos del Convenio");
  EXPECT_EQ(w.rows("?Browse:1"), (std::vector<Lines>{{"2018", "b", "[B2]"}, {"2022", "b", "[B2]"}}));
  w.press("?Next");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"2019", "2020", "2021"}));
  w.type("?MinYear", "2020");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"2020", "2021"}));
  w.press("?Close");
  run.join();
}

// The rights tests run on SQLite alone, while the order tests use the shared macro. A new TEST_P
// suite needs a line of its own here, since its tests do not run until it is instantiated.
INSTANTIATE_TEST_SUITE_P(Db, BrowseRightsTest, ::testing::Values(DbKind::SQLite), dbTestName);
QT1CV_INSTANTIATE_DB_SUITE(BrowseOrderTest);

}  // namespace
}  // namespace qt1cv::uitest
