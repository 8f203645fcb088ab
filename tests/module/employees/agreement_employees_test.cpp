// The employees of an agreement as a clerk meets them, from the hub and as a lookup: the
// agreement's assignments only, each with its employee's display name and state, the browse and
// the select list side by side, the locator, the select button and the rights.
#include <gtest/gtest.h>

#include "browses_fixture.h"
#include "module/agreements/agreements.h"
#include "module/employees/employee_lists.h"
#include "module/employees/employees.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

using Lines = std::vector<std::string>;
// BrwEmpv and SlcEMPV share this caption, so waiting for it does not tell which of them opened;
// that follows from the procedure the test started.
const char* kCaption = "Empleados por Convenio";

// The default request of 0 opens a list for viewing, with its select button disabled. SelectRecord
// opens it as a lookup.
class AgreementEmployeesTest : public EmployeeBrowsesTest {
 protected:
  TestDisplay::Run openOf(void (*procedure)(), const std::string& agreement, int request = 0) {
    return runRequest(request, [agreement] { positionAgreement(agreement); }, procedure);
  }
};

// Trailing blanks of both parts are dropped but leading ones stay, hence two blanks between PEREZ
// and JUAN in the fourth case. The joining blank is added even when a part is empty. In the last
// case 100 + 1 + 59 characters reach the limit of 160, so 41 of the second part are lost.
TEST(EmployeeDisplayName, JoinsThePartsWithOneBlankAndCutsAt160) {
  struct Case {
    std::string first, second, name;
  } cases[] = {
      {"PEREZ GOMEZ   ", "JUAN  ", "PEREZ GOMEZ JUAN"},
      {"", "JUAN", " JUAN"},
      {"  ", "", " "},
      {"  PEREZ", " JUAN", "  PEREZ  JUAN"},
      {std::string(100, 'N'), std::string(100, 'S'), std::string(100, 'N') + " " + std::string(59, 'S')},
  };
  for (const auto& c : cases) EXPECT_EQ(employeeDisplayName(c.first, c.second), c.name) << c.first << "|" << c.second;
}

TEST_P(AgreementEmployeesTest, TheAgreementsEmployeesShowTheirOwnNamesAndStates) {
  auto run = openOf(BrwEmpv, "C001");
  auto w = ui.waitWindow(kCaption);
  EXPECT_EQ(w.text("?CNV:CONVENIO"), "C001");
  EXPECT_EQ(w.text("?CNV:DESCRIPCION"), "Aseo Central");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"E001", "E002", "E003", "E800", "E900"}));
  // E003 has a blank name in the master and E800 has no master row, yet both show the single
  // joining blank. The column shows 40 characters of the long name of E900.
  EXPECT_EQ(w.column("?Browse:1", 2),
            (Lines{"PEREZ GOMEZ JUAN", " JUAN", " ", " ", std::string(40, 'N')}));
  // The blank state of E800 shows that nothing is carried over from E003, the row loaded before
  // it, whose state is A.
  EXPECT_EQ(w.column("?Browse:1", 5), (Lines{"A", "R", "A", "", "A"}));  // the employee's state
  EXPECT_EQ(w.column("?Browse:1", 6), (Lines{"", "R", "", "", ""}));     // the assignment's
  EXPECT_EQ(w.column("?Browse:1", 7), (Lines{"01", "01", "01", "01", "01"}));
  EXPECT_EQ(w.column("?Browse:1", 9), (Lines(5, "31.12.9999")));
  // Index 1 is the second row, E002, whose assignment starts 31 days after 1 January 2024.
  EXPECT_EQ(w.column("?Browse:1", 10)[1], "01.02.2024");
  // The global holds the name of the last row loaded, whole.
  EXPECT_EQ(GLO.NMBEMP.get(), std::string(80, 'N') + " " + std::string(79, 'S'));
  w.type("?EMPV:EMPLEADO", "E003");
  EXPECT_EQ(w.selectedRow("?Browse:1"), 3);
  w.press("?Close");
  run.join();
  EXPECT_EQ(response.load(), RequestCancelled);
}

TEST_P(AgreementEmployeesTest, TheBrowseAndTheSelectListShowTheSameRowsWithTheDatesInOppositeOrder) {
  struct Case {
    void (*procedure)();
    // Columns count from 1 as the display does, so the vector of headers is read at one less.
    int start, end;  // columns of "Inicial" and "Final"
  } cases[] = {{BrwEmpv, 10, 9}, {SlcEMPV, 3, 4}};
  for (const auto& c : cases) {
    auto run = openOf(c.procedure, "C002");
    auto w = ui.waitWindow(kCaption);
    EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"E001", "E002"}));
    auto headers = w.headers("?Browse:1");
    EXPECT_EQ(headers[static_cast<std::size_t>(c.start) - 1], "Inicial");
    EXPECT_EQ(headers[static_cast<std::size_t>(c.end) - 1], "Final");
    EXPECT_EQ(w.column("?Browse:1", c.start), (Lines{"01.01.2024", "01.01.2024"}));
    EXPECT_FALSE(w.hidden("?Select"));
    // Shown but not usable, since the list was not called to select.
    EXPECT_TRUE(w.disabled("?Select"));
    w.press("?Close");
    run.join();
  }
}

TEST_P(AgreementEmployeesTest, CalledToSelectEitherLeavesTheChosenAssignment) {
  for (void (*procedure)() : {BrwEmpv, SlcEMPV}) {
    std::string chosen;
    // The choice is left in the EMPV buffer of the thread that runs the procedure, so it is copied
    // out there, before the run ends. Capturing by reference works because the test joins before
    // it reads the copy or leaves the loop body.
    auto run = runRequest(SelectRecord, [] { positionAgreement("C001"); }, [&] {
      procedure();
      chosen = EMPV.EMPLEADO.clip() + "/" + EMPV.CONVENIO.clip();
    });
    auto w = ui.waitWindow(kCaption);
    EXPECT_FALSE(w.disabled("?Select"));
    w.chooseRow("?Browse:1", 3);
    w.press("?Select");
    run.join();
    EXPECT_EQ(response.load(), RequestCompleted);
    EXPECT_EQ(chosen, "E003/C001");
  }
}

TEST_P(AgreementEmployeesTest, AnAgreementWithoutEmployeesOrNoAgreementShowsAnEmptyList) {
  // C004 exists without assignments; the blank code stands for a caller that has read no
  // agreement. Neither may fall back to listing the assignments of other agreements.
  for (const char* agreement : {"C004", ""}) {
    auto run = openOf(BrwEmpv, agreement);
    auto w = ui.waitWindow(kCaption);
    EXPECT_EQ(w.rows("?Browse:1").size(), 0u) << agreement;
    w.press("?Close");
    run.join();
  }
}

TEST_P(AgreementEmployeesTest, TheHubsEmployeesButtonOpensTheAgreementsEmployees) {
  auto run = openOf(WinCNV, "C002");
  auto hub = ui.waitWindow("Datos Complementarios del Convenio");
  hub.press("?Button3");
  auto w = ui.waitWindow(kCaption);
  // The hub hands its agreement on in the CNV buffer; nothing is typed or chosen on the way.
  EXPECT_EQ(w.text("?CNV:CONVENIO"), "C002");
  EXPECT_EQ(w.column("?Browse:1", 1), (Lines{"E001", "E002"}));
  w.press("?Close");
  ui.waitWindow("Datos Complementarios del Convenio").press("?Close");
  run.join();
}

TEST_P(AgreementEmployeesTest, AnEmployeeAddedThroughTheFormJoinsTheAgreementShown) {
  auto run = openOf(BrwEmpv, "C004");
  auto w = ui.waitWindow(kCaption);
  w.press("?Insert:3");
  auto form = ui.waitWindow("Insertando Empleados por Convenios");
  // E700 has a master row but no assignment. The agreement is not typed: the form receives it from
  // the list, as the C004 in column 11 confirms.
  form.type("?EMPV:EMPLEADO", "E700");
  form.press("?OK");
  // Waits for the list to be back in front after the form has closed, so that the rows read
  // include the new one.
  w = ui.waitWindow(kCaption);
  EXPECT_EQ(w.column("?Browse:1", 1), Lines{"E700"});
  EXPECT_EQ(w.column("?Browse:1", 2), Lines{"SIN CONVENIOS"});
  EXPECT_EQ(w.column("?Browse:1", 11), Lines{"C004"});
  w.press("?Close");
  run.join();
}

TEST_P(AgreementEmployeesTest, ButtonsTheUserHasNoRightToAreHiddenAndTheSelectListHasNone) {
  // The first three flags govern insert, change and delete, so this clerk keeps just the change
  // button in the browse.
  actAs("clerk", "VENTAS", {{"Qt1cv:BrwEmpv", {false, true, false, false}}, {"Qt1cv:SlcEMPV", {false, false, false, true}}});
  auto run = openOf(BrwEmpv, "C001");
  auto w = ui.waitWindow(kCaption);
  EXPECT_TRUE(w.hidden("?Insert:3"));
  EXPECT_FALSE(w.hidden("?Change:3"));
  EXPECT_TRUE(w.hidden("?Delete:3"));
  EXPECT_EQ(w.popup("?Browse:1"), Lines{});
  w.press("?Close");
  run.join();
  auto select = openOf(SlcEMPV, "C001");
  auto s = ui.waitWindow(kCaption);
  // The select list lacks the button altogether, which is why this asks whether it exists and not
  // whether it is hidden.
  EXPECT_FALSE(s.has("?Insert:3"));
  EXPECT_EQ(s.rows("?Browse:1").size(), 5u);
  s.press("?Close");
  select.join();
}

// Covers the TEST_P cases; the display name test is a plain TEST because it needs no database.
QT1CV_INSTANTIATE_DB_SUITE(AgreementEmployeesTest);

}  // namespace
}  // namespace qt1cv
