// A line inserted from a ranged browse belongs to the parent the browse shows, though the form
// clears the record it inserts.
#include <gtest/gtest.h>

#include "runtime/data/database.h"
#include "runtime/ui/form/form_manager.h"
#include "runtime/ui/ui_fixture.h"

namespace qt1cv::uitest {
namespace {

// UILIN: the numbered lines of an agreement, key LINKEY on (AGR, LINE).
const FileLayout& linLayout() {
  static const FileLayout layout = LayoutBuilder("UILIN")
                                       .cstring("AGR", 21)
                                       .longInt("LINE")
                                       .cstring("NOTE", 21)
                                       .key("LINKEY", {"AGR", "LINE"})
                                       .build(46);
  return layout;
}

struct LINRecord : Record {
  LINRecord() : Record(linLayout()) {}
  Field AGR{*this, "AGR"};
  Field LINE{*this, "LINE"};
  Field NOTE{*this, "NOTE"};
  Key LINKEY{*this, "LINKEY"};
};
thread_local LINRecord LIN;
thread_local FileManager AccessLIN(LIN);
thread_local RelationManager RelateLIN(AccessLIN);

// The line form: the agreement is not shown; a new line's note defaults to "nueva".
void frmLIN() {
  Window w("Linea");
  w.addEntry("?LIN:LINE", LIN.LINE, "@n5");
  w.addEntry("?LIN:NOTE", LIN.NOTE, "@s20");
  w.addButton("?OK", "Aceptar");
  w.addButton("?Cancel", "Cancelar");
  FormManager form(w, "Qt1cv:frmLIN", RelateLIN);
  form.setCancelControl("?Cancel");
  form.setDefaults([] { LIN.NOTE = "nueva"; });
  runProcedure(form);
}

// The lines of the agreement in the AGR buffer (range LIN:AGR = AGR:CODE).
void BrwLIN() {
  Window w("Lineas del Convenio");
  w.addList("?Browse:1", {{"Convenio", "", "@s20", 20, Align::Left},
                          {"Linea", "", "@n5", 5, Align::Right},
                          {"Nota", "", "@s20", 20, Align::Left}});
  addBrowseButtons(w);
  WindowManager m(w, "Qt1cv:BrwLIN");
  m.addFile(RelateLIN);
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, frmLIN);
  BrowseClass b(m, "?Browse:1", AccessLIN);
  b.AddSortOrder(LIN.LINKEY);
  b.AddRange(LIN.AGR, AGR.CODE);
  b.AddField(LIN.AGR);
  b.AddField(LIN.LINE);
  b.AddField(LIN.NOTE);
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  runProcedure(m);
}

class InsertRangeTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Database::registerLayout(linLayout());
    fw.grant("Qt1cv:BrwLIN", kAllRights);
    fw.grant("Qt1cv:frmLIN", kAllRights);
  }
};

TEST_P(InsertRangeTest, ALineInsertedFromARangedBrowseBelongsToTheParentShown) {
  TestDisplay ui;
  auto run = ui.start([] {
    AGR.clear();
    AGR.CODE = "A2";
    BrwLIN();
  });
  auto list = ui.waitWindow("Lineas del Convenio");
  list.press("?Insert:3");
  auto form = ui.waitWindow("Linea");
  EXPECT_EQ(form.text("?LIN:NOTE"), "nueva");
  form.type("?LIN:LINE", "7");
  form.press("?OK");
  list = ui.waitWindow("Lineas del Convenio");
  EXPECT_EQ(list.rows("?Browse:1"), (std::vector<std::vector<std::string>>{{"A2", "    7", "nueva"}}));
  list.press("?Close");
  run.join();

  AccessLIN.open();
  LIN.clear();
  LIN.AGR = "A2";
  LIN.LINE = 7;
  EXPECT_EQ(AccessLIN.tryFetch(LIN.LINKEY), Level::Benign);
  AccessLIN.close();
}

QT1CV_INSTANTIATE_DB_SUITE(InsertRangeTest);

}  // namespace
}  // namespace qt1cv::uitest
