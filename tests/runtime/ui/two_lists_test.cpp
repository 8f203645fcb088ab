// A window with two lists, each with its own update buttons: the rights and control rules over the
// six buttons count as one set, and a select button kept in sight is only disabled when the window
// was not called to select.
#include <gtest/gtest.h>

#include "runtime/ui/globals.h"
#include "ui_fixture.h"

namespace qt1cv::uitest {
namespace {

using Lines = std::vector<std::string>;
const char* kCaption = "Convenios y Periodos";

// The agreements (list 1: ?Insert:3 ...) and the periods of the highlighted one (list 2: ?Insert
// ...); both update through frmAGR, which shows the request it was given.
void BrwAGRPER() {
  Window w(kCaption);
  w.addList("?Browse:1", {{"Codigo", "", "@s20", 20, Align::Left}});
  w.setPageSize("?Browse:1", 5);
  w.addButton("?Select", "&Seleccionar");
  addUpdateButtons(w);
  w.addList("?Browse:2", {{"Ano", "", "@n04", 4, Align::Right}});
  w.setPageSize("?Browse:2", 5);
  addUpdateButtons(w, {}, "?Insert", "?Change", "?Delete");
  w.addButton("?Close", "Salir");
  WindowManager m(w, "Qt1cv:BrwAGRPER");
  m.addFile(RelateAGR);
  m.addFile(RelatePER);
  m.setControlNames({"?Insert:3", "?Change:3", "?Delete:3", "?Select", "?Insert", "?Change", "?Delete", "?Close"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, frmAGR);
  m.addCall(2, [] {  // frmAGR stands in for a period form: the agreement it clears is put back
    std::vector<unsigned char> agreement = AGR.image();
    frmAGR();
    AGR.setImage(agreement);
  });
  BrowseClass agreements(m, "?Browse:1", AccessAGR);
  agreements.AddSortOrder(AGR.AGRCODE);
  agreements.AddField(AGR.CODE);
  agreements.SetSelectControl("?Select", /*hide=*/false);
  agreements.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  BrowseClass periods(m, "?Browse:2", AccessPER);
  periods.AddSortOrder(PER.PERKEY);
  periods.AddRange(PER.AGR, AGR.CODE);
  periods.AddField(PER.YEAR);
  periods.SetUpdateControls("?Insert", "?Change", "?Delete");
  periods.SetUpdateProcedure(2);
  runProcedure(m);
}

struct SetCase {
  const char* name;
  RightsFlags flags;
  const char* ruleHides;  // hidden by a control rule, or nullptr
  const char* visible;    // per list, the update buttons shown: "ICD|ICD"
  const char* working;    // per list, the actions the keys start
  bool popups;            // both lists keep their popup menus
};

class TwoListsTest : public UiTest {};

TEST_P(TwoListsTest, TheUpdateButtonsOfBothListsAnswerToTheRightsAsOneSet) {
  const SetCase cases[] = {
      {"all rights", kAllRights, nullptr, "ICD|ICD", "ICD|ICD", true},
      {"a rule hides the second list's insert", kAllRights, "?Insert", "ICD|CD", "CD|CD", false},
      {"no change right", {true, false, true, false}, nullptr, "ID|ID", "ID|ID", false},
  };
  addAgreement("A1", "Alfa");
  addPeriod("A1", 2024);
  const std::vector<std::pair<std::string, Lines>> lists = {{"?Browse:1", {"?Insert:3", "?Change:3", "?Delete:3"}},
                                                            {"?Browse:2", {"?Insert", "?Change", "?Delete"}}};
  const std::pair<char, int> keys[] = {{'I', KeyCode::Insert}, {'C', KeyCode::MouseLeft2}, {'D', KeyCode::Delete}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw.grant("Qt1cv:BrwAGRPER", c.flags);
    fw.rule("Qt1cv:BrwAGRPER", "?Insert", c.ruleHides ? "1 " : "  ");
    TestDisplay ui;
    auto run = ui.start(BrwAGRPER);
    auto w = ui.waitWindow(kCaption);
    std::string visible, working;
    for (const auto& [list, buttons] : lists) {
      if (!visible.empty()) visible += '|', working += '|';
      for (std::size_t i = 0; i < buttons.size(); ++i)
        if (!w.hidden(buttons[i])) visible += "ICD"[i];
      for (auto [letter, key] : keys) {
        w.chooseRow(list, 1);
        w.key(key, list);
        if (ui.openWindows().size() == 2) {
          working += letter;
          ui.waitWindow("Registro de Convenio").press("?Cancel");
        }
      }
      EXPECT_EQ(!w.popup(list).empty(), c.popups) << list;
    }
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(working, c.working);
    w.press("?Close");
    run.join();
  }
}

TEST_P(TwoListsTest, ASelectButtonKeptInSightIsDisabledUnlessTheWindowSelects) {
  addAgreement("A1", "Alfa");
  fw.grant("Qt1cv:BrwAGRPER", kAllRights);
  for (int request : {0, SelectRecord}) {
    SCOPED_TRACE(request);
    TestDisplay ui;
    int response = 0;
    auto run = ui.start([&] {
      GlobalRequest = request;
      BrwAGRPER();
      response = GlobalResponse;
    });
    auto w = ui.waitWindow(kCaption);
    EXPECT_FALSE(w.hidden("?Select"));
    EXPECT_EQ(w.disabled("?Select"), request != SelectRecord);
    if (request == SelectRecord) w.press("?Select");
    else w.press("?Close");
    run.join();
    EXPECT_EQ(response, request == SelectRecord ? RequestCompleted : RequestCancelled);
  }
}

INSTANTIATE_TEST_SUITE_P(Db, TwoListsTest, ::testing::Values(DbKind::SQLite), dbTestName);

}  // namespace
}  // namespace qt1cv::uitest
