// The sort header over a list, as the user clicks it: the order it hands on, the key completion,
// a column that cannot be sorted, and the sort kept in an INI file between openings.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "runtime/core/ini.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/sort_header.h"
#include "ui_fixture.h"

namespace qt1cv::uitest {
namespace {

// Records every order handed on, then hands it to the browse.
class RecordingHeader : public SortHeaderClass {
 public:
  using SortHeaderClass::SortHeaderClass;
  // Recorded before the base class acts on it, so the list holds the orders in the sequence they
  // were handed on.
  void ApplyOrder(const std::string& order, const SortSpec& fields) override {
    orders->push_back(order);
    SortHeaderClass::ApplyOrder(order, fields);
  }
  // Not owned. It must be set before the first order arrives, since ApplyOrder uses it unchecked,
  // and the vector must outlive the window.
  std::vector<std::string>* orders = nullptr;
};

// The place is the INI file's path and the procedure is the section the sort is saved under. With
// the default blanks no place is given to keep a sort.
struct Storage {
  std::string place, procedure;
  bool switchOn = false;
};

void sortedList(std::vector<std::string>& orders, const Storage& storage) {
  Window w("Lista");
  w.addList("?Browse:1", {{"Codigo", "", "@s20", 20}, {"Nombre", "", "@s40", 40}, {"Largo", "", "@n3", 3}});
  w.addButton("?Close", "Salir");
  WindowManager m(w, "Qt1cv:Lista");
  m.addFile(RelateAGR);
  m.AddItem("?Close", RequestCancelled);
  BrowseClass b(m, "?Browse:1", AccessAGR);
  b.AddSortOrder(AGR.AGRCODE);
  b.AddField(AGR.CODE);
  b.AddField(AGR.NAME);
  // Computed from the name's length, so no database field stands behind this column.
  b.AddField(Binding::computed([] { return std::to_string(AGR.NAME.clip().size()); }));
  RecordingHeader header(m);
  header.orders = &orders;
  // Init waits until the window has opened; the captured header and browse live on this stack
  // frame until runProcedure returns.
  m.onOpened([&] { header.Init(b, &AGR.AGRCODE, storage.switchOn, false, storage.place, storage.procedure); });
  runProcedure(m);
}

class SortHeaderTest : public UiTest {
 protected:
  // The names mix capitals and small letters so that a sort that ignores case differs from a plain
  // byte order, which would put "Gamma" first.
  void SetUp() override {
    UiTest::SetUp();
    AccessAGR.open();
    addAgreement("B", "beta");
    addAgreement("A", "Gamma");
    addAgreement("C", "alfa");
    // The process id keeps test processes running at the same time from sharing a file.
    ini_ = std::filesystem::temp_directory_path() / ("qt1cv-sortheader-" + std::to_string(::getpid()) + ".ini");
  }
  void TearDown() override {
    // Removing a file that was never written is no error, so this also serves tests that save
    // nothing.
    std::filesystem::remove(ini_);
    UiTest::TearDown();
  }
  // Sends the button press, the key code that carries Ctrl or Shift, and the release, all on the
  // header zone. Columns count from 1.
  static void click(WindowDriver& w, int column, int key = KeyCode::MouseLeft) {
    w.mouse("?Browse:1", MouseAction::Down, 0, 0, 0, column, ListZone::Header);
    w.key(key, "?Browse:1");
    w.mouse("?Browse:1", MouseAction::Up, 0, 0, 0, column, ListZone::Header);
  }
  // The storage is captured by value because the procedure runs on after this returns. The orders
  // are captured by reference, so the caller's vector must live until the run is joined.
  TestDisplay::Run open(std::vector<std::string>& orders, Storage storage = {}) {
    return ui.start([&orders, storage] { sortedList(orders, storage); });
  }
  TestDisplay ui;
  std::filesystem::path ini_;
};

// A plain click replaces the sort, a Ctrl+click adds a column to it, and a Shift+click drops it.
// The last hands on two orders, so four clicks record five.
TEST_P(SortHeaderTest, TheOrderHandedOnWrapsTextColumnsAndEndsWithTheUniqueKey) {
  std::vector<std::string> orders;
  auto run = open(orders);
  auto w = ui.waitWindow("Lista");
  click(w, 2);
  click(w, 1);
  click(w, 2, KeyCode::CtrlMouseLeft);
  click(w, 2, KeyCode::ShiftMouseLeft);
  EXPECT_EQ(orders, (std::vector<std::string>{
                        "+UPPER(UIAGR:NAME),+UIAGR:CODE",
                        "+UPPER(UIAGR:CODE),+UIAGR:CODE",  // a text key column comes again in plain form
                        "+UPPER(UIAGR:CODE),+UPPER(UIAGR:NAME),+UIAGR:CODE",
                        "",  // Shift+click: the browse's own order, then the key alone
                        "+UIAGR:CODE",
                    }));
  click(w, 3);
  EXPECT_EQ(orders.size(), 5u) << "a computed column is no field of the view: it does not sort";
  EXPECT_TRUE(w.hidden("?SortHeader:?Browse:1"));
  w.press("?Close");
  run.join();
}

TEST_P(SortHeaderTest, TheSortIsKeptInTheIniFileOnlyWhenAPlaceIsGivenAndBothSwitchesAreOff) {
  Storage kept{ini_.string(), "Qt1cv:Lista"};
  // The run with the switch on comes first, while the file has no entry yet, so finding "none"
  // afterwards proves that it saved nothing.
  for (Storage storage : {Storage{ini_.string(), "Qt1cv:Lista", true}, kept}) {
    std::vector<std::string> orders;
    auto run = open(orders, storage);
    auto w = ui.waitWindow("Lista");
    click(w, 2);
    // The second click on the same column turns it descending.
    click(w, 2);
    w.press("?Close");
    run.join();
    if (storage.switchOn) {
      EXPECT_EQ(INIClass(ini_.string()).Fetch("Qt1cv:Lista", "SortHeader_1", "none"), "none");
    }
  }
  std::string saved = INIClass(ini_.string()).Fetch("Qt1cv:Lista", "SortHeader_1");
  // The saved text is the signed column alone, without the UPPER wrapping or the key added to the
  // order.
  EXPECT_EQ(saved, "-UIAGR:NAME");
  std::vector<std::string> orders;
  auto run = open(orders, kept);
  auto w = ui.waitWindow("Lista");
  EXPECT_EQ(w.headers("?Browse:1").at(1), "Nombre[-]");
  // Descending without regard to case; a byte order would give "beta", "alfa", "Gamma". No header
  // was clicked in this run, so the sort came from the file.
  EXPECT_EQ(w.column("?Browse:1", 2), (std::vector<std::string>{"Gamma", "beta", "alfa"}));
  w.press("?Close");
  run.join();
}

QT1CV_INSTANTIATE_DB_SUITE(SortHeaderTest);

}  // namespace
}  // namespace qt1cv::uitest
