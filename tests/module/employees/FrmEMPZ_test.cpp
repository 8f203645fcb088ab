// The rotation form as a clerk meets it: a new record copied from the assignment with its number
// and salary, the structure cascade in one pass, the department check, the re-activation of a
// retired record, and what it keeps of a record it changes.
#include <gtest/gtest.h>

#include "module/employees/employee_forms.h"
#include "module/employees/employees_fixture.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/date.h"
#include "runtime/data/database.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

// Runs FrmEMPZ on a thread of its own while the test plays the clerk through `ui`, typing into
// entries, pressing buttons and answering message boxes. Each test starts the form with open(),
// waits for the window or box it expects, and joins the run before it reads response or the saved
// record. The record buffers belong to a thread, so stored() fetches the row again instead of
// relying on what the form left in its own EMPZ. Expected values that no test sets, such as the
// salary 1234567.891, come from the fixture's rows.
const char* kForm = "Registro de Rotación por Convenio";

// Keeps no state of its own: it adds to EmployeesTest the way into the form and the way back to
// the stored record.
class FrmEmpzTest : public EmployeesTest {
 protected:
  // The form as the rotation browse calls it: the employee, its assignment and (but for an
  // insert) the rotation record `number` in the buffers.
  TestDisplay::Run open(int request, long number = 0, const std::string& employee = "1010",
                        const std::string& agreement = "C001") {
    // The run goes on after open() has returned, so the lambda copies its arguments. References
    // would dangle, above all to the default strings, which are temporaries of the call.
    return runRequest(
        request,
        [=] {
          employeeInBuffer(employee);
          assignmentInBuffer(employee, agreement);
          // Zero means that no rotation record is read, as for an insert; a change has to pass the
          // number of a record that exists.
          if (number) rotationInBuffer(number);
        },
        FrmEMPZ);
  }
  // The stored rotation record `number`, in the test thread's EMPZ buffer.
  static void stored(long number) { ASSERT_TRUE(rotationInBuffer(number)) << "rotation " << number; }
};

TEST_P(FrmEmpzTest, ANewRecordCopiesTheAssignmentWithAnOpenEndAndTheLatestSalary) {
  // The same insert twice: the first record gets number 1 and the second number 2, although
  // employee, agreement and dates are equal.
  for (long expected : {1L, 2L}) {
    auto run = open(InsertRecord);
    auto f = ui.waitWindow(kForm);
    EXPECT_EQ(f.text("?EMP:EMPLEADO"), "1010");
    EXPECT_EQ(f.text("?GLO:NMBEMP"), "PEREZ JUAN");
    EXPECT_EQ(f.text("?EMPZ:CONVENIO"), "C001");
    EXPECT_EQ(f.text("?CNV:DESCRIPCION"), "Aseo Central");
    EXPECT_EQ(f.text("?EMPZ:F_INI"), "01.02.2024");
    EXPECT_EQ(f.text("?EMPZ:F_FIN"), "31.12.9999");
    EXPECT_EQ(f.text("?EMPZ:DPTO"), "D30");
    f.press("?OK");
    run.join();
    EXPECT_EQ(response, RequestCompleted);
    stored(expected);
    EXPECT_EQ(EMPZ.EMPLEADO.clip(), "1010");
    // makeDate takes month, day, year: (2, 1, 2024) is the 1 February that the entry showed as
    // 01.02.2024.
    EXPECT_EQ(EMPZ.F_INI.lng(), makeDate(2, 1, 2024));
    EXPECT_EQ(EMPZ.F_FIN.lng(), openEndDate());
    EXPECT_EQ(EMPZ.ESTADO.clip(), "");
    EXPECT_EQ(EMPZ.F_RETIRO.lng(), 0);
    EXPECT_EQ(EMPZ.F_ANTIGUEDAD.lng(), makeDate(3, 15, 2020));
    EXPECT_EQ(EMPZ.SECCION.clip(), "SEC1");
    EXPECT_EQ(EMPZ.CLASE_EMP.clip(), "OPER");
    EXPECT_EQ(EMPZ.F_ULT_SALAR.lng(), makeDate(1, 1, 2024));
    // The doubles are compared exactly on purpose: a salary cut to two decimals, 1234567.89, would
    // fail here.
    EXPECT_EQ(EMPZ.SALARIO.num(), 1234567.891) << "the salary is kept unrounded";
  }
  EXPECT_EQ(rotationsOf("1010", "C001"), (std::vector<long>{1, 2}));
}

TEST_P(FrmEmpzTest, AnEmployeeWithoutSalaryHistoryGetsNoSalary) {
  addAssignment("1020", "C002");
  auto run = open(InsertRecord, 0, "1020", "C002");
  ui.waitMessage().answer(MessageButton::Ok);  // the master lacks its cost centre
  ui.waitWindow(kForm).press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  stored(1);
  // A missing history does not stop the save; the record is stored with a salary of zero.
  EXPECT_EQ(EMPZ.SALARIO.num(), 0);
}

TEST_P(FrmEmpzTest, AnIncompleteMasterIsWarnedOfBeforeTheWindowOpensAndTheRecordCanBeSaved) {
  addAssignment("1020", "C002");
  auto run = open(InsertRecord, 0, "1020", "C002");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.text(),
            "EXISTE UN DATO O VARIOS DATOS DEL REGISTRO DE EMPLEADO QUE NO SE HA DILIGENCIADO CORRECTAMENTE, POR "
            "FAVOR REVISAR PRIMERO");
  EXPECT_EQ(box.caption(), "ATENCION");
  EXPECT_EQ(box.icon(), Icon::Information);
  // The box comes before the form's window, so a test that waited for the window without answering
  // the box would wait in vain.
  EXPECT_TRUE(ui.openWindows().empty());
  box.answer(MessageButton::Ok);
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.focus(), "?EMPZ:CONVENIO");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  EXPECT_EQ(rotationsOf("1020", "C002").size(), 1u);
}

// Another clerk saves the rotation record while the form is open: refused once, then both kept.
TEST_P(FrmEmpzTest, ASaveKeepsWhatAnotherClerkSavedMeanwhile) {
  addRotation("1010", "C001");
  auto run = open(ChangeRecord, 1);
  auto f = ui.waitWindow(kForm);
  f.type("?EMPZ:AREA", "A3");
  // The other clerk writes two columns and leaves AREA alone, so afterwards each value shows whose
  // save it came from.
  runAsOtherUser("UPDATE EMPZ SET SALARIO = 1234, PROYECTO = 'P-B' WHERE EMPLEADO = '1010' AND CNSEMPZ = 1");
  refusedAsChangedMeanwhile(f);
  EXPECT_EQ(f.text("?EMPZ:PROYECTO"), "P-B");
  // A3 is not typed again: the refusal brought in the other clerk's values and kept the one
  // changed here.
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  stored(1);
  EXPECT_EQ(EMPZ.AREA.clip(), "A3");
  EXPECT_EQ(EMPZ.SALARIO.num(), 1234);
  EXPECT_EQ(EMPZ.PROYECTO.clip(), "P-B");
}

TEST_P(FrmEmpzTest, AStructureCodeFillsEveryCodeThatDependsOnItWhateverTheCaseOfTheLevelNames) {
  addRotation("1010", "C001");
  auto run = open(ChangeRecord, 1);
  auto f = ui.waitWindow(kForm);
  f.type("?EMPZ:AREA", "A3");
  f.type("?EMPZ:CCOSTO", "C200");
  // One entry typed into the open form, and what the three dependent entries must show afterwards.
  struct Case {
    const char* entry;
    const char* code;
    const char* area;
    const char* costCentre;
    const char* branch;
  };
  // The rows share one open form, so their order matters: each starts from the codes the row
  // before left. D10 sets A1 and C100, D30 must leave both, DV1 then changes only the area to A3,
  // and OF2 only the cost centre to C200.
  const Case cases[] = {
      {"?EMPZ:DPTO", "D20", "A3", "C200", "S1"},   // one dependant, its levels stored in other cases
      {"?EMPZ:DPTO", "D10", "A1", "C100", "S1"},   // two dependants: both filled
      {"?EMPZ:DPTO", "D30", "A1", "C100", "S1"},   // no dependency row: nothing
      {"?EMPZ:DIVISION", "DV1", "A3", "C100", "S1"},  // the parent level stored as "DIVISION"
      {"?EMPZ:OFICIO", "OF2", "A3", "C200", "S1"},  // the trade cascades as the level "Oficio"
      {"?EMPZ:DPTO", "", "A3", "C200", "S1"},       // a blank code: nothing
  };
  for (const auto& c : cases) {
    f.type(c.entry, c.code);
    EXPECT_EQ(f.text("?EMPZ:AREA"), c.area) << c.entry << " " << c.code;
    EXPECT_EQ(f.text("?EMPZ:CCOSTO"), c.costCentre) << c.entry << " " << c.code;
    EXPECT_EQ(f.text("?EMPZ:SUC_CIA"), c.branch) << c.entry << " " << c.code;
  }
  f.press("?Cancel");
  run.join();
}

TEST_P(FrmEmpzTest, ADependencyStatementTheDatabaseRefusesIsShownAndCopiedAndTheFormGoesOn) {
  addRotation("1010", "C001");
  // The file is closed before its table is dropped. The new table lacks the columns the form
  // selects by, so the form's query is bound to fail.
  Access.DTUP.close();
  Connection& db = Database::connection();
  db.execute("DROP TABLE DTUP");
  db.execute("CREATE TABLE DTUP (ROWID_ INTEGER)");
  auto run = open(ChangeRecord, 1);
  auto f = ui.waitWindow(kForm);
  f.type("?EMPZ:DPTO", "D10");
  auto error = ui.waitMessage();
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves the rest
  // of the text free.
  EXPECT_EQ(error.text().rfind("ERROR TABLA DTUP ", 0), 0u) << error.text();
  const std::string statement =
      "SELECT * FROM DTUP WHERE DTUP.COMPANIA = 'CIA1' AND DTUP.INDICEPAPA = 'Depto' AND DTUP.CODIGOPAPA = 'D10'";
  error.answer(MessageButton::Ok);
  // Two boxes follow each other: first the error, then the statement, with the same text on the
  // clipboard for the clerk to paste.
  auto shown = ui.waitMessage();
  EXPECT_EQ(ui.clipboard().rfind(statement, 0), 0u) << ui.clipboard();
  EXPECT_EQ(shown.text(), ui.clipboard());
  shown.answer(MessageButton::Ok);
  // No dependency row could be read, so A1 is the area the record already had; the department
  // typed stays as well.
  EXPECT_EQ(f.text("?EMPZ:AREA"), "A1");
  EXPECT_EQ(f.text("?EMPZ:DPTO"), "D10");
  f.press("?Cancel");
  run.join();
}

TEST_P(FrmEmpzTest, WithTheCheckOnADepartmentOtherThanTheAgreementIsNeverSaved) {
  // The lower-case "d" switches the check on just as the "D" of the re-activation test below does.
  setVariable("QTCV:VALIDACNV", "d");
  addRotation("1010", "C001");
  auto run = open(ChangeRecord, 1);
  auto f = ui.waitWindow(kForm);
  f.press("?Button10");  // the department's button checks nothing
  EXPECT_FALSE(ui.messagePending());
  f.type("?EMPZ:DPTO", "D20");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.text(), "Departamento D20 diferente a Convenio C001 - Por favor revise");
  EXPECT_EQ(box.caption(), "Atencion");
  box.answer(MessageButton::Ok);
  EXPECT_EQ(f.focus(), "?EMPZ:DPTO");
  f.press("?OK");  // the accept-all pass meets the department again
  ui.waitMessage().answer(MessageButton::Ok);
  EXPECT_TRUE(f.isOpen());
  f.type("?EMPZ:DPTO", "c001");  // letter case does not count
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  stored(1);
  // Letter case is ignored in the comparison only: the code is stored as it was typed.
  EXPECT_EQ(EMPZ.DPTO.clip(), "c001");
}

TEST_P(FrmEmpzTest, ARetiredRecordMadeActiveIsPrimedAgainAndCopiedOnlyWhileTheIndicatorIsZero) {
  // `opened` and `saved` are the record's state before and after the form. `primed` expects salary
  // and employee class to be fetched anew, `copied` expects section and end date to come from the
  // assignment as well.
  struct Case {
    const char* indicator;
    const char* opened;
    const char* saved;
    bool primed;
    bool copied;
  };
  // Going from "R" to blank always primes, and copies too when the indicator is "0" or blank; "1"
  // and "X" refresh the salary data alone. A record that was never retired, or that stays retired,
  // is left as it was even with "0".
  const Case cases[] = {
      {"0", "R", "", true, true},  {"", "R", "", true, true},   {"1", "R", "", true, false},
      {"X", "R", "", true, false}, {"0", "", "", false, false}, {"0", "R", "R", false, false},
  };
  long number = 0;
  for (const auto& c : cases) {
    addRotation("1010", "C001", c.opened);
    // Every case adds a record for the same employee and agreement, so the numbers run from 1 to 6
    // along with the cases.
    ++number;
    stored(number);
    // Values that neither master nor assignment holds, so a field that was kept can be told from
    // one that was filled again.
    EMPZ.SECCION = "OLD";
    EMPZ.CLASE_EMP = "OLDCLASS";
    ASSERT_EQ(Access.EMPZ.update(), Level::Benign);
    GLO.IND_CONVENIO = c.indicator;
    auto run = open(ChangeRecord, number);
    auto f = ui.waitWindow(kForm);
    f.type("?EMPZ:ESTADO", c.saved);
    f.press("?OK");
    run.join();
    ASSERT_EQ(response, RequestCompleted);
    stored(number);
    std::string what = std::string("indicator '") + c.indicator + "', state '" + c.opened + "' to '" + c.saved + "'";
    EXPECT_EQ(EMPZ.SALARIO.num(), c.primed ? 1234567.891 : 900000.25) << what;
    EXPECT_EQ(EMPZ.CLASE_EMP.clip(), c.primed ? "OPER" : "OLDCLASS") << what;
    EXPECT_EQ(EMPZ.SECCION.clip(), c.copied ? "SEC1" : "OLD") << what;
    EXPECT_EQ(EMPZ.F_FIN.lng(), c.copied ? openEndDate() : makeDate(12, 31, 2024)) << what;
  }
}

TEST_P(FrmEmpzTest, AReactivationRefusedLeavesNothingPrimedForTheNextSave) {
  setVariable("QTCV:VALIDACNV", "D");  // the assignment's department D30 is not the agreement
  addRotation("1010", "C001", "R");
  stored(1);
  // The record's own department equals the agreement and would pass the check. Only the D30
  // brought in by the re-activation can fail it, which proves that the check runs on the copied
  // data.
  EMPZ.DPTO = "C001";
  EMPZ.SALARIO = 5;
  EMPZ.SECCION = "OLDSEC";
  ASSERT_EQ(Access.EMPZ.update(), Level::Benign);
  GLO.IND_CONVENIO = "0";
  auto run = open(ChangeRecord, 1);
  auto f = ui.waitWindow(kForm);
  f.type("?EMPZ:ESTADO", "");
  f.press("?OK");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.text(), "Departamento D30 diferente a Convenio C001 - Por favor revise");
  box.answer(MessageButton::Ok);
  // The copy would have set the end to 31.12.9999; the old date shows that the refused save put
  // the entries back.
  EXPECT_EQ(f.text("?EMPZ:F_FIN"), "31.12.2024");
  EXPECT_EQ(f.text("?EMPZ:DPTO"), "C001");

  // The record now stays retired, so this save primes nothing. A salary or section left over from
  // the refused attempt would be written here, and the checks below would find it instead of 5 and
  // OLDSEC.
  f.type("?EMPZ:ESTADO", "R");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  stored(1);
  EXPECT_EQ(EMPZ.ESTADO.clip(), "R");
  EXPECT_EQ(EMPZ.F_FIN.lng(), makeDate(12, 31, 2024));
  EXPECT_EQ(EMPZ.SALARIO.num(), 5);
  EXPECT_EQ(EMPZ.DPTO.clip(), "C001");
  EXPECT_EQ(EMPZ.SECCION.clip(), "OLDSEC");
}

TEST_P(FrmEmpzTest, AChangeKeepsTheRecordsUnusedBytesAndItsLongCodes) {
  addRotation("1010", "C001");
  stored(1);
  std::vector<unsigned char> image = EMPZ.image();
  // Fills the tail with a running pattern: byte 480 becomes 480 - 256 = 224, the next 225, and so
  // on. A tail that was blanked or shifted would not match it.
  for (std::size_t i = 480; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i);
  EMPZ.setImage(image);
  // Set after setImage, which replaces the whole record and would wipe out a field assigned
  // earlier.
  EMPZ.OFICIO = "OFICIO-DE-20-LETRAS";  // longer than the entry shows
  ASSERT_EQ(Access.EMPZ.update(), Level::Benign);
  // The long code gets a trade record of its own, so the form meets a code that exists.
  addTrade("OFICIO-DE-20-LETRAS", "Oficio largo");
  auto run = open(ChangeRecord, 1);
  auto f = ui.waitWindow(kForm);
  // One real change makes the form write the record; everything else must come through that write
  // untouched.
  f.type("?EMPZ:GRUPO", "G2");
  f.press("?OK");
  run.join();
  ASSERT_EQ(response, RequestCompleted);
  stored(1);
  EXPECT_EQ(EMPZ.GRUPO.clip(), "G2");
  EXPECT_EQ(EMPZ.OFICIO.clip(), "OFICIO-DE-20-LETRAS");
  EXPECT_EQ(EMPZ.SALARIO.num(), 900000.25);
  std::vector<unsigned char> after = EMPZ.image();
  EXPECT_TRUE(std::equal(after.begin() + 480, after.end(), image.begin() + 480));
}

TEST_P(FrmEmpzTest, OpenedToViewItStaysAViewWhateverTheUserPresses) {
  addRotation("1010", "C001");
  // The request is still ChangeRecord. It is the clerk's rights, with nothing but add granted,
  // that turn the form into a view.
  actAs("clerk", "CLK", {{"Qt1cv:FrmEMPZ", {/*add=*/true, false, false, false}}});
  auto run = open(ChangeRecord, 1);
  auto f = ui.waitWindow(kForm);
  f.press("?Button10");
  f.press("?Button11");
  f.press("?OK");
  run.join();
  // Even OK ends a view as cancelled, so the caller does not take the record for changed.
  EXPECT_EQ(response, RequestCancelled);
  stored(1);
  EXPECT_EQ(EMPZ.SALARIO.num(), 900000.25);
}

// TEST_P bodies run only through an instantiation of their suite; without this line none of the
// tests above would be executed.
QT1CV_INSTANTIATE_DB_SUITE(FrmEmpzTest);

}  // namespace
}  // namespace qt1cv
