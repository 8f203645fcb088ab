// The assignment form of the employee's side: a new assignment primed from the master, the
// agreement's dates, the counting cascade, the department check also after a re-activation, the
// link to the rotation records, the audit log, and what it keeps of the record it changes.
#include <gtest/gtest.h>

#include "module/employees/employee_forms.h"
#include "module/employees/employees_fixture.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "runtime/core/date.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {
namespace {

// Drives FrmEmpvCNV from the employee's side, with the employee known and the agreement to be
// entered. The form runs on its own thread between open() and join(), while the test types,
// answers boxes in the order they appear and reads the entries. Stored rows are fetched into the
// test thread's EMPV, in some tests while the form is still open, to show that a refused save
// wrote nothing. GLO is shared with the form, so a test can set the re-activation indicator before
// or during a run.
const char* kForm = "Registro de Empleados por Convenio";

// `lastAgreement` in open() is there to leave an agreement in CNV that the form must not mistake
// for its own.
class FrmEmpvCnvTest : public EmployeesTest {
 protected:
  // The form as the employee's browse calls it: the employee in EMP, the assignment (but for an
  // insert) in EMPV, and whatever agreement the caller read last in CNV.
  TestDisplay::Run open(int request, const std::string& employee = "1010", const std::string& agreement = "C001",
                        const std::string& lastAgreement = {}) {
    return runRequest(
        request,
        [=] {
          employeeInBuffer(employee);
          if (!lastAgreement.empty()) {
            Access.CNV.open();
            // The buffer is cleared before the key is set, so nothing but the row fetched here is
            // in CNV when the form starts.
            CNV.clear();
            CNV.CONVENIO = lastAgreement;
            Access.CNV.tryFetch(CNV.CNVLLAVE);
          }
          if (request != InsertRecord) assignmentInBuffer(employee, agreement);
        },
        [employee] {
          // An insert from the employee's browse gets the browse's range: the employee.
          InsertPrime range(EMPV, {{EMPV.EMPLEADO.index(), Value(employee)}});
          // The form runs inside the lambda so that `range` lives as long as it does; the range
          // would otherwise be gone before the form primed its record.
          FrmEmpvCNV();
        });
  }
  static void stored(const std::string& employee, const std::string& agreement) {
    ASSERT_TRUE(assignmentInBuffer(employee, agreement)) << employee << "/" << agreement;
  }
};

TEST_P(FrmEmpvCnvTest, ANewAssignmentIsPrimedFromTheMasterAndTakesTheDatesOfTheAgreementChosen) {
  auto run = open(InsertRecord);
  auto f = ui.waitWindow(kForm);
  EXPECT_EQ(f.text("?EMP:EMPLEADO"), "1010");
  EXPECT_EQ(f.text("?GLO:NMBEMP"), "PEREZ JUAN");
  EXPECT_EQ(f.text("?EMPV:F_INI"), "");
  EXPECT_EQ(f.text("?EMPV:F_FIN"), "31.12.9999");
  EXPECT_EQ(f.text("?EMPV:F_ANTIGUEDAD"), "15.03.2020");
  EXPECT_EQ(f.text("?EMPV:CCOSTO"), "C100");
  // C001 carries both dates, and they replace the blank start and the open end the form was primed
  // with.
  f.type("?EMPV:CONVENIO", "C001");
  EXPECT_EQ(f.text("?EMPV:F_INI"), "01.02.2024");
  EXPECT_EQ(f.text("?EMPV:F_FIN"), "31.12.2024");
  f.type("?EMPV:CONVENIO", "C002");  // an agreement without dates leaves them
  EXPECT_EQ(f.text("?EMPV:F_INI"), "01.02.2024");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  stored("1010", "C002");
  // The end date is still the one taken from C001, although the assignment is stored under C002,
  // which has no dates of its own.
  EXPECT_EQ(EMPV.F_FIN.lng(), makeDate(12, 31, 2024));
  EXPECT_EQ(EMPV.DATO_EMP.clip(), "DATO1010");
  EXPECT_EQ(EMPV.TIPO_NOM.clip(), "01");
  EXPECT_EQ(EMPV.N_HRS_P.num(), 7.5);
  EXPECT_EQ(EMPV.SALARIO.num(), 1234567.891);
  EXPECT_EQ(EMPV.DPTO.clip(), "C001");
  EXPECT_EQ(EMPV.AREA.clip(), "A2") << "the department's one dependant, filled again as the form was saved";
}

TEST_P(FrmEmpvCnvTest, ABlankAgreementTakesNoDatesFromTheAgreementReadLast) {
  // CNV holds C001 with its dates when the form opens. If the form used the buffer without
  // checking the entry, 01.02.2024 would appear for a blank agreement.
  auto run = open(InsertRecord, "1010", "", "C001");
  auto f = ui.waitWindow(kForm);
  f.type("?EMPV:CONVENIO", "");
  EXPECT_EQ(f.text("?EMPV:F_INI"), "");
  EXPECT_EQ(f.text("?EMPV:F_FIN"), "31.12.9999");
  // Leaving the lookup without a choice is the second way to end up with no agreement, and it must
  // not bring in dates either.
  f.press("?CallLookup");
  closeLookup("Convenios de Facturacion", kForm);
  EXPECT_EQ(f.text("?EMPV:F_INI"), "");
  EXPECT_EQ(f.text("?EMPV:F_FIN"), "31.12.9999");
  f.press("?Cancel");
  run.join();
}

TEST_P(FrmEmpvCnvTest, ACodeWithSeveralDependantsFillsNoneAndANameTheLevelsDoNotKnowDoesNotCount) {
  // D30 gets one dependency that can be filled and one whose level has no code table. The second
  // must not raise the count to two, or A3 would not be filled.
  addDependency("Depto", "D30", "Area", "A3");
  addDependency("Depto", "D30", "Inexistente", "X1");
  auto run = open(ChangeRecord);
  auto f = ui.waitWindow(kForm);
  // C200 differs from the C100 that hangs on D10, so a cost centre filled by mistake would show.
  f.type("?EMPV:CCOSTO", "C200");
  struct Case {
    const char* department;
    const char* area;
    const char* costCentre;
    const char* branch;
  };
  // Unlike the rotation form, which fills all dependants, this one fills a code only when it is
  // the single dependant. The rows share one open form: the S1 that D20 sets is still expected
  // after D30.
  const Case cases[] = {
      {"D10", "A1", "C200", "S0"},  // area and cost centre: two dependants, neither filled
      {"D20", "A1", "C200", "S1"},  // one
      {"D30", "A3", "C200", "S1"},  // two rows, one of a level without a code table
  };
  for (const auto& c : cases) {
    f.type("?EMPV:DPTO", c.department);
    EXPECT_EQ(f.text("?EMPV:AREA"), c.area) << c.department;
    EXPECT_EQ(f.text("?EMPV:CCOSTO"), c.costCentre) << c.department;
    EXPECT_EQ(f.text("?EMPV:SUC_CIA"), c.branch) << c.department;
  }
  f.press("?Cancel");
  run.join();
}

TEST_P(FrmEmpvCnvTest, ACascadedCodeMissingFromItsTableIsCheckedWhenTheFormIsSaved) {
  addDependency("Depto", "D30", "Area", "A9");  // A9 is no area code
  auto run = open(ChangeRecord);
  auto f = ui.waitWindow(kForm);
  // A valid area is typed first, so the A9 seen later can only come from the cascade that the save
  // itself runs.
  f.type("?EMPV:AREA", "A1");
  f.press("?OK");  // the department's cascade fills A9 again, then the area's check meets it
  closeLookup("Codigos de Estructura", kForm);
  EXPECT_EQ(f.focus(), "?EMPV:AREA");
  EXPECT_EQ(f.text("?EMPV:AREA"), "A9");
  // The refused code is still in the entry, so the next save meets the same check and opens the
  // lookup again.
  f.press("?OK");
  auto codes = ui.waitWindow("Codigos de Estructura");
  codes.chooseRow("?Browse:1", 2);  // A2: the pass goes on and the form saves
  codes.press("?Select:2");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  stored("1010", "C001");
  // A2 survives because the pass had already gone by the department when the area was chosen; its
  // cascade does not run again to put A9 back.
  EXPECT_EQ(EMPV.AREA.clip(), "A2");
}

TEST_P(FrmEmpvCnvTest, TheDivisionButtonShowsOnlyWhenTheCompanyUsesTheLevel) {
  // The order matters: the second round deletes the company's DIVISION level, and nothing puts it
  // back.
  for (bool used : {true, false}) {
    if (!used) {
      Access.TRC.open();
      TRC.clear();
      TRC.COMPANIA = "CIA1";
      TRC.INDICE = "DIVISION";
      // The row has to be read before remove(), which deletes the record the file is positioned
      // on.
      ASSERT_EQ(Access.TRC.tryFetch(TRC.TRCLLAVE), Level::Benign);
      ASSERT_EQ(Access.TRC.remove(), Level::Benign);
      Access.TRC.close();
    }
    auto run = open(ChangeRecord);
    auto f = ui.waitWindow(kForm);
    EXPECT_EQ(f.hidden("?Button13"), !used);
    f.type("?EMPV:DIVISION", "DV9");  // not in the level's table
    if (used) closeLookup("Codigos de Estructura", kForm);  // refused only where the level is used
    else EXPECT_EQ(ui.openWindows(), (std::vector<std::string>{kForm}));
    // The unknown code stays in the entry in both rounds; the level in use only adds the lookup
    // that has to be closed.
    EXPECT_EQ(f.text("?EMPV:DIVISION"), "DV9");
    f.press("?Cancel");
    run.join();
  }
}

TEST_P(FrmEmpvCnvTest, AReactivationThatBringsInAnotherDepartmentIsNotSavedUnchecked) {
  setVariable("QTCV:VALIDACNV", "D");
  addAssignment("1020", "C001", "R");
  stored("1020", "C001");
  // The stored department matches the agreement, so the message below can only be about the D20
  // that the re-activation brings in.
  EMPV.DPTO = "C001";
  ASSERT_EQ(Access.EMPV.update(), Level::Benign);
  GLO.IND_CONVENIO = "0";
  auto run = open(ChangeRecord, "1020", "C001");
  auto f = ui.waitWindow(kForm);
  f.type("?EMPV:ESTADO", "");
  f.press("?OK");
  // A re-activation reads the master again, so its warning about missing data comes before the
  // department check.
  ui.waitMessage().answer(MessageButton::Ok);  // the master lacks its cost centre
  auto box = ui.waitMessage();
  EXPECT_EQ(box.text(), "Departamento D20 diferente a Convenio C001 - Por favor revise");
  box.answer(MessageButton::Ok);
  EXPECT_TRUE(f.isOpen());
  EXPECT_EQ(f.focus(), "?EMPV:DPTO");
  // Read while the form is still open: the row is still retired, so the refused save has written
  // nothing.
  stored("1020", "C001");
  EXPECT_EQ(EMPV.ESTADO.clip(), "R");

  GLO.IND_CONVENIO = "1";  // the assignment's own data stay: only the salary data are refreshed
  f.type("?EMPV:DPTO", "C001");
  f.press("?OK");
  // With "1" the salary data are still refreshed from the master, so its warning comes a second
  // time; the department check now passes with C001.
  ui.waitMessage().answer(MessageButton::Ok);
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  stored("1020", "C001");
  EXPECT_EQ(EMPV.ESTADO.clip(), "");
  EXPECT_EQ(EMPV.DPTO.clip(), "C001");
}

TEST_P(FrmEmpvCnvTest, AReactivationRefusedLeavesNothingPrimedForTheNextSave) {
  setVariable("QTCV:VALIDACNV", "D");
  addAssignment("1020", "C001", "R");
  stored("1020", "C001");
  EMPV.DPTO = "C001";
  // Marker values that a priming would overwrite. Turn and payroll type are not looked at in the
  // window, only in the stored row at the end.
  EMPV.SECCION = "OLDSEC";
  EMPV.NIVEL = "OLDN";
  EMPV.TURNO = "OT";
  EMPV.TIPO_NOM = "09";
  EMPV.SALARIO = 999;
  ASSERT_EQ(Access.EMPV.update(), Level::Benign);
  GLO.IND_CONVENIO = "0";
  auto run = open(ChangeRecord, "1020", "C001");
  auto f = ui.waitWindow(kForm);
  f.type("?EMPV:ESTADO", "");
  f.press("?OK");
  ui.waitMessage().answer(MessageButton::Ok);  // the master lacks its cost centre
  EXPECT_EQ(ui.waitMessage().text(), "Departamento D20 diferente a Convenio C001 - Por favor revise");
  // This is still the department box: the statement before only read its text, and the form waits
  // until it is answered.
  ui.waitMessage().answer(MessageButton::Ok);
  // The form shows the assignment as it was before the priming.
  EXPECT_EQ(f.text("?EMPV:DPTO"), "C001");
  EXPECT_EQ(f.text("?EMPV:SECCION"), "OLDSEC");
  EXPECT_EQ(f.text("?EMPV:NIVEL"), "OLDN");

  f.type("?EMPV:ESTADO", "R");  // the user gives up the re-activation
  f.press("?OK");
  // No box is expected here: a record that stays retired is neither primed nor warned about.
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  stored("1020", "C001");
  EXPECT_EQ(EMPV.ESTADO.clip(), "R");
  EXPECT_EQ(EMPV.DPTO.clip(), "C001");
  EXPECT_EQ(EMPV.SECCION.clip(), "OLDSEC");
  EXPECT_EQ(EMPV.NIVEL.clip(), "OLDN");
  EXPECT_EQ(EMPV.TURNO.clip(), "OT");
  EXPECT_EQ(EMPV.TIPO_NOM.clip(), "09");
  // The salary fetched for the refused attempt must not slip into this save, so the old 999 is
  // expected.
  EXPECT_EQ(EMPV.SALARIO.num(), 999);
}

TEST_P(FrmEmpvCnvTest, TheEmployeeAndAgreementOfAnAssignmentWithRotationRecordsCannotChange) {
  addAssignment("1010", "C002");
  addRotation("1010", "C001");
  // `from` is the agreement the assignment starts with, `changed` whether the form may move it to
  // another one.
  struct Case {
    const char* from;
    bool changed;
  };
  for (const Case& c : {Case{"C001", false}, Case{"C002", true}}) {
    auto run = open(ChangeRecord, "1010", c.from);
    auto f = ui.waitWindow(kForm);
    // Comparing with a std::string compares the letters; two const char* would compare addresses.
    f.type("?EMPV:CONVENIO", c.from == std::string("C001") ? "C002" : "C001");
    if (c.from == std::string("C002")) {  // C001 is taken by the employee: another agreement
      addAgreement("C003", "Vigilancia", 0, 0);
      f.type("?EMPV:CONVENIO", "C003");
    }
    f.press("?OK");
    if (!c.changed) {
      auto box = ui.waitMessage();
      EXPECT_NE(box.text().find("EMPZ"), std::string::npos) << box.text();
      // The test presses whichever button the box offers first, so it does not depend on the
      // button set of this message.
      box.answer(box.buttons().front());
      EXPECT_TRUE(f.isOpen());
      f.press("?Cancel");
    }
    run.join();
    EXPECT_EQ(response, c.changed ? RequestCompleted : RequestCancelled) << c.from;
    // Looks under the old key: the C001 row must still be found, while the C002 row must be gone
    // because it moved to C003.
    EXPECT_EQ(assignmentInBuffer("1010", c.from), !c.changed) << c.from;
  }
  EXPECT_EQ(rotationsOf("1010", "C001").size(), 1u);
}

TEST_P(FrmEmpvCnvTest, AChangeKeepsTheUnusedBytesLongCodesAndTheUnroundedSalary) {
  // Switches on the audit log of EMPV; the entries are counted further down, so the test stops at
  // once if this fails.
  ASSERT_TRUE(krf::setFileSettings("EMPV", "LOGEMPV", ' ', ' ', ' ').ok);
  stored("1010", "C001");
  std::vector<unsigned char> image = EMPV.image();
  // A pattern in steps of seven, cut to a byte: 476 * 7 = 3332, which leaves 4, then 11, 18 and so
  // on.
  for (std::size_t i = 476; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 7);
  EMPV.setImage(image);
  EMPV.OFICIO = "OFICIO-LARGO-DE-20C";
  // 66666.666... has no exact decimal form, so a salary that went through a rounded entry would
  // come back different.
  EMPV.SALARIO = 2000000.0 / 30;
  ASSERT_EQ(Access.EMPV.update(), Level::Benign);
  addTrade("OFICIO-LARGO-DE-20C", "Oficio largo");
  stored("1010", "C001");
  // Taken after a fresh read, so the comparisons start from the bytes as the database returns
  // them.
  const std::vector<unsigned char> before = EMPV.image();

  // OK without any change must leave the record equal byte for byte and write no audit entry.
  auto untouched = open(ChangeRecord);
  ui.waitWindow(kForm).press("?OK");
  untouched.join();
  EXPECT_EQ(response, RequestCompleted);
  stored("1010", "C001");
  EXPECT_EQ(EMPV.image(), before);
  EXPECT_TRUE(krf::auditEntries("LOGEMPV").empty());

  auto changed = open(ChangeRecord);
  auto f = ui.waitWindow(kForm);
  f.type("?EMPV:GRUPO", "G2");
  f.press("?OK");
  changed.join();
  stored("1010", "C001");
  EXPECT_EQ(EMPV.GRUPO.clip(), "G2");
  EXPECT_EQ(EMPV.OFICIO.clip(), "OFICIO-LARGO-DE-20C");
  EXPECT_EQ(EMPV.SALARIO.num(), 2000000.0 / 30);
  std::vector<unsigned char> after = EMPV.image();
  EXPECT_TRUE(std::equal(after.begin() + 476, after.end(), before.begin() + 476));
  auto audit = krf::auditEntries("LOGEMPV");
  // One change leaves two entries, the one with action 9 ahead of the one marked ChangeRecord. The
  // count also proves that the untouched save before it logged nothing.
  ASSERT_EQ(audit.size(), 2u);
  EXPECT_EQ(audit[0].action, 9);
  EXPECT_EQ(audit[1].action, ChangeRecord);
  EXPECT_EQ(audit[1].fileTag, "EMPV");
}

QT1CV_INSTANTIATE_DB_SUITE(FrmEmpvCnvTest);

}  // namespace
}  // namespace qt1cv
