// The agreements of an employee and the rotation records of each as a clerk meets them: the
// employee's own assignments with each agreement's description, the rotation records of the
// highlighted assignment only, the "Convenio :" entry that shows but does not steer, an employee
// without assignments, both lists as lookups, and the rights over the buttons of both lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "browses_fixture.h"
#include "module/employees/employees.h"
#include "platform/datamodule/files.h"
#include "platform/framework/krf.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
// Drives the assignment and rotation browses through a scripted display: a setup step fills the
// caller's record buffers, the procedure then runs apart from the test body, and the body presses
// controls and reads what the lists show. The browses take no arguments, so the buffers are their
// input: EMP says whose assignments are listed, and EMPV which assignment a directly called
// rotation browse works on. A window handle is fetched again after a child window closes, so that
// the next reads wait for the list to be back.
const char* kCaption = "Empleados por Convenio";
const char* kRotations = "Empleados para rotar por Convenio";
const char* kRotationForm = "Registro de Rotación por Convenio";

class EmployeeAgreementsTest : public EmployeeBrowsesTest {
 protected:
  // The employee code is captured by value because the procedure is still running when this
  // returns, and the temporary string bound to `employee` ends with the caller's statement. A
  // request of 0 opens the list for plain browsing, where the select button shows but is disabled.
  TestDisplay::Run openOf(void (*procedure)(), const std::string& employee, int request = 0) {
    return runRequest(request, [employee] { positionEmployee(employee); }, procedure);
  }
};

TEST_P(EmployeeAgreementsTest, TheEmployeesAssignmentsOpenTheRotationRecordsOfTheHighlightedOne) {
  // Rows count from 1, and the expected lists hold one entry per rotation record: row 1 has two
  // records, so its agreement and description appear twice, while row 3 is an assignment without
  // records and gives three empty lists.
  struct Case {
    int row;
    Lines agreement, description, departments;
  } cases[] = {
      {1, {"C001", "C001"}, {"Aseo Central", "Aseo Central"}, {"D1", "D2"}},
      {2, {"C002"}, {"Personal Norte"}, {"D3"}},
      {3, {}, {}, {}},
      {4, {"C999"}, {""}, {"D4"}},  // an agreement code with no agreement row
  };
  auto run = openOf(BrwEmpvCNV, "E001");
  auto w = ui.waitWindow(kCaption);
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"C001", "C002", "C003", "C999"}));
  EXPECT_EQ(w.column("?Browse:1", 2), (Lines{"Aseo Central", "Personal Norte", "Vigilancia Sur", ""}));
  EXPECT_EQ(w.column("?Browse:1", 8), (Lines{"CCC001", "CCC002", "CCC003", "CCC999"}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    w.chooseRow("?Browse:1", c.row);
    w.press("?Button6");
    auto r = ui.waitWindow(kRotations);
    EXPECT_EQ(r.column("?Browse:1", 1), c.agreement);
    EXPECT_EQ(r.column("?Browse:1", 2), c.description);
    EXPECT_EQ(r.column("?Browse:1", 9), c.departments);
    EXPECT_FALSE(r.hidden("?Select"));
    EXPECT_TRUE(r.disabled("?Select"));
    r.press("?Close");
    w = ui.waitWindow(kCaption);
  }
  w.press("?Close");
  run.join();
}

TEST_P(EmployeeAgreementsTest, TheRotationListFollowsTheHighlightedAssignmentOnly) {
  auto run = openOf(BrwEmpvEmpz, "E001");
  auto w = ui.waitWindow(kCaption);
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"C001", "C002", "C003", "C999"}));
  EXPECT_EQ(w.text("?EMPV:CONVENIO"), "C001");
  EXPECT_EQ(w.column("?Browse:2", 5), (Lines{"D1", "D2"}));  // not E002's rotation in C001
  EXPECT_EQ(w.column("?Browse:2", 1), (Lines{"             1", "             2"}));
  EXPECT_EQ(w.column("?Browse:2", 8), (Lines{"  1,300,001", "  1,300,001"}));
  w.chooseRow("?Browse:1", 2);
  EXPECT_EQ(w.text("?EMPV:CONVENIO"), "C002");
  EXPECT_EQ(w.column("?Browse:2", 5), Lines{"D3"});
  w.chooseRow("?Browse:1", 3);
  EXPECT_EQ(w.rows("?Browse:2").size(), 0u);
  w.press("?Close");
  run.join();
}

TEST_P(EmployeeAgreementsTest, TheAgreementEntryDoesNotSteerTheRotationList) {
  auto run = openOf(BrwEmpvEmpz, "E001");
  auto w = ui.waitWindow(kCaption);
  w.type("?EMPV:CONVENIO", "C002");
  // An insert works on the highlighted assignment, and the list shows its records again.
  w.press("?Insert");
  auto form = ui.waitWindow(kRotationForm);
  EXPECT_EQ(form.text("?EMPZ:CONVENIO"), "C001");
  form.press("?OK");
  w = ui.waitWindow(kCaption);
  EXPECT_EQ(w.text("?EMPV:CONVENIO"), "C001");
  // The form was accepted without typing, so DPE001 is the department it was primed with. Its
  // place after D1 and D2 shows that the record went to C001 and not to the typed C002.
  EXPECT_EQ(w.column("?Browse:2", 5), (Lines{"D1", "D2", "DPE001"}));
  w.press("?Close");
  run.join();
}

TEST_P(EmployeeAgreementsTest, ANewRotationRecordIsListedWithTheAssignmentsStartAndAnOpenEnd) {
  auto run = runRequest(0, [] {
    positionEmployee("E001");
    positionAssignment("E001", "C002");
  }, BrwEMPZ);
  auto w = ui.waitWindow(kRotations);
  w.press("?Insert:3");
  ui.waitWindow(kRotationForm).press("?OK");
  w = ui.waitWindow(kRotations);
  EXPECT_EQ(w.column("?Browse:1", 9), (Lines{"D3", "DPE001"}));
  // Indexes into rows() start at 0 while column() and chooseRow() count from 1: [1] is the second
  // row, the new DPE001 record, and [4] and [5] are its fifth and sixth columns, the start and end
  // dates.
  EXPECT_EQ(w.rows("?Browse:1")[1][4], "01.01.2024");
  EXPECT_EQ(w.rows("?Browse:1")[1][5], "31.12.9999");
  w.press("?Close");
  run.join();
}

TEST_P(EmployeeAgreementsTest, WithNoRightsFlagAtAllTheUpdateButtonsOnlyShowTheRecord) {
  // The form's entry has its first three flags on, so the untouched list below comes from the
  // browse's flags, which are all off. Accepting the three forms must neither add a DPE001 row nor
  // drop D1 or D2.
  actAs("clerk", "VENTAS", {{"Qt1cv:BrwEMPZ", {false, false, false, false}}, {"Qt1cv:FrmEMPZ", {true, true, true, false}}});
  auto run = runRequest(0, [] {
    positionEmployee("E001");
    positionAssignment("E001", "C001");
  }, BrwEMPZ);
  auto w = ui.waitWindow(kRotations);
  for (const char* button : {"?Insert:3", "?Change:3", "?Delete:3"}) {
    SCOPED_TRACE(button);
    w.press(button);
    auto form = ui.waitWindow(kRotationForm);
    form.press("?OK");
    w = ui.waitWindow(kRotations);
  }
  EXPECT_EQ(w.column("?Browse:1", 9), (Lines{"D1", "D2"}));
  w.press("?Close");
  run.join();
}

TEST_P(EmployeeAgreementsTest, AnEmployeeWithoutAssignmentsLeavesNoStaleAssignmentBehind) {
  // The two buffers disagree: EMPV holds E001's assignment to C001 while EMP holds E700, who has
  // none. Anything of C001 shown below would come from that leftover assignment and not from the
  // employee.
  auto stale = [] {
    positionAssignment("E001", "C001");
    positionEmployee("E700");
  };
  auto run = runRequest(0, stale, BrwEmpvEmpz);
  auto w = ui.waitWindow(kCaption);
  EXPECT_EQ(w.rows("?Browse:1").size(), 0u);
  EXPECT_EQ(w.rows("?Browse:2").size(), 0u);
  EXPECT_EQ(w.text("?EMPV:CONVENIO"), "");
  w.press("?Insert");
  EXPECT_EQ(ui.openWindows(), Lines{kCaption});
  w.press("?Close");
  run.join();

  auto other = runRequest(0, stale, BrwEmpvCNV);
  w = ui.waitWindow(kCaption);
  w.press("?Button6");
  auto r = ui.waitWindow(kRotations);
  EXPECT_EQ(r.rows("?Browse:1").size(), 0u);
  r.press("?Close");
  ui.waitWindow(kCaption).press("?Close");
  other.join();
}

// A rotation record is added only to an assignment of the employee: with none in the buffer, or
// another employee's, the rotation browse opens but offers no insert; an assignment of the
// employee without rotation records keeps it.
TEST_P(EmployeeAgreementsTest, TheRotationBrowseOffersAnInsertOnlyForAnAssignmentOfTheEmployee) {
  // In the second case EMPV is filled but names another employee, so a check for a blank buffer
  // alone would not refuse the insert. The third has an empty rotation list, which shows that the
  // insert depends on the assignment and not on listed records.
  struct Case {
    const char* employee;
    const char* assignment;  // the employee and agreement in the EMPV buffer ("" blank)
    const char* agreement;
    bool insert;
  } cases[] = {
      {"E700", "", "", false},
      {"E001", "E002", "C001", false},
      {"E001", "E001", "C003", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.employee) + " " + c.assignment + "/" + c.agreement);
    auto run = runRequest(0, [&c] {
      EMPV.clear();
      if (*c.assignment) positionAssignment(c.assignment, c.agreement);
      positionEmployee(c.employee);
    }, BrwEMPZ);
    auto r = ui.waitWindow(kRotations);
    const std::vector<ColumnState> columns = r.state().find("?Browse:1")->list.columns;
    for (std::size_t dates : {4u, 5u}) {  // "Fecha Inicial", "Fecha Final": right, under centred headers
      EXPECT_EQ(columns.at(dates).align, Align::Right);
      EXPECT_EQ(columns.at(dates).headerAlign, Align::Center);
    }
    EXPECT_EQ(columns.at(2).headerAlign, std::nullopt);
    EXPECT_FALSE(r.hidden("?Insert:3"));
    EXPECT_EQ(r.disabled("?Insert:3"), !c.insert);
    Lines popup = r.popup("?Browse:1");
    EXPECT_EQ(std::count(popup.begin(), popup.end(), "&Insertar"), c.insert ? 1 : 0);
    if (!c.insert) {
      r.key(KeyCode::Insert, "?Browse:1");
      EXPECT_EQ(ui.openWindows(), Lines{kRotations});
    } else {
      r.press("?Insert:3");
      auto f = ui.waitWindow(kRotationForm);
      f.press("?Cancel");
      r = ui.waitWindow(kRotations);
    }
    r.press("?Close");
    run.join();
  }
  Access.EMPZ.open();
  // Five is E001's D1, D2, D3 and D4 plus E002's record in C001; the one form that opened was
  // cancelled.
  EXPECT_EQ(Access.EMPZ.records(), 5) << "no rotation record was added";
  Access.EMPZ.close();
}

TEST_P(EmployeeAgreementsTest, CalledToSelectEitherListLeavesItsChosenRow) {
  // Choosing the second assignment also leaves the record of its rotation list in EMPZ, hence D3
  // with number 3. Choosing the second rotation record while C001 is highlighted gives D2 with
  // number 2.
  struct Case {
    const char* select;
    std::string chosen;
  } cases[] = {{"?Select", "C002 D3/3"}, {"?Select:2", "C001 D2/2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.select);
    std::string chosen;
    auto run = runRequest(SelectRecord, [] { positionEmployee("E001"); }, [&] {
      // EMPZ is cleared first so that what is read afterwards was put there by the browse. The
      // reading happens inside the procedure step because the buffers belong to the thread that
      // runs it.
      EMPZ.clear();
      BrwEmpvEmpz();
      chosen = EMPV.CONVENIO.clip() + " " + EMPZ.DPTO.clip() + "/" + std::to_string(EMPZ.CNSEMPZ.lng());
    });
    auto w = ui.waitWindow(kCaption);
    EXPECT_FALSE(w.disabled("?Select"));
    EXPECT_FALSE(w.disabled("?Select:2"));
    if (std::string(c.select) == "?Select") {
      w.chooseRow("?Browse:1", 2);
    } else {
      w.chooseRow("?Browse:2", 2);
    }
    w.press(c.select);
    run.join();
    EXPECT_EQ(response.load(), RequestCompleted);
    EXPECT_EQ(chosen, c.chosen);
  }
}

TEST_P(EmployeeAgreementsTest, ARuleThatHidesOnlyTheRotationInsertStopsBothListsInserting) {
  // The user's rights allow inserting, so what is blocked below comes from this rule. `?Insert`
  // belongs to the rotation list and `?Insert:3` to the assignment list; the latter stays visible,
  // yet neither pressing it nor the Insert key opens a form.
  ASSERT_TRUE(krf::setControlRule("Qt1cv:BrwEmpvEmpz", "?Insert", "CAJA", "1", " ").ok);
  actAs("clerk", "CAJA", {{"Qt1cv:BrwEmpvEmpz", {true, true, true, false}}});
  auto run = openOf(BrwEmpvEmpz, "E001");
  auto w = ui.waitWindow(kCaption);
  EXPECT_TRUE(w.hidden("?Insert"));
  EXPECT_FALSE(w.hidden("?Insert:3"));
  EXPECT_EQ(w.popup("?Browse:1"), Lines{});
  EXPECT_EQ(w.popup("?Browse:2"), Lines{});
  w.press("?Insert:3");
  w.key(KeyCode::Insert, "?Browse:1");
  EXPECT_EQ(ui.openWindows(), Lines{kCaption});
  w.press("?Close");
  run.join();
}

TEST_P(EmployeeAgreementsTest, WithoutTheChangeRightNeitherListOffersAChange) {
  actAs("clerk", "VENTAS", {{"Qt1cv:BrwEmpvEmpz", {true, false, true, false}}, {"Qt1cv:BrwEMPZ", {true, false, true, false}}});
  auto run = openOf(BrwEmpvEmpz, "E001");
  auto w = ui.waitWindow(kCaption);
  for (const char* button : {"?Change:3", "?Change"}) EXPECT_TRUE(w.hidden(button)) << button;
  for (const char* button : {"?Insert:3", "?Delete:3", "?Insert", "?Delete"}) EXPECT_FALSE(w.hidden(button)) << button;
  // Both popups come out empty although a single right is missing, so they do not offer the insert
  // and delete that the buttons still show.
  EXPECT_EQ(w.popup("?Browse:1"), Lines{});
  EXPECT_EQ(w.popup("?Browse:2"), Lines{});
  w.press("?Close");
  run.join();
}

QT1CV_INSTANTIATE_DB_SUITE(EmployeeAgreementsTest);

}  // namespace
}  // namespace qt1cv
