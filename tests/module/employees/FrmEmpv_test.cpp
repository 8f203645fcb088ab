// The assignment form of the agreement's side: a new assignment filled from the employee master
// with the salary of the history or of the trade-salary table, the contract and benefit-factor
// rules, the payroll check and the payroll class taken at completion.
#include <gtest/gtest.h>

#include "module/employees/employee_forms.h"
#include "module/employees/employees_fixture.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/date.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {
namespace {

// Drives FrmEmpv from the agreement's side: the agreement is known and the employee is entered,
// which on an insert copies the master's data into the assignment. SetUp() adds the code tables
// this form looks into, and open() puts agreement, general parameters and assignment into the
// buffers before the form starts on its own thread. The tests then follow the salary from the
// history or the trade table, the entries that contract type and labour relation show or hide, and
// the payroll codes down to the stored row. The window's title tells an insert from a change, so
// waiting for it also checks the mode.
const char* kInsert = "Insertando Empleados por Convenios";
const char* kChange = "Cambiando Empleados por Convenios";

// `code` has to be a field of the same file's record buffer: the lambda sets it there, and addRow
// stores that record.
void addCodeRow(FileManager& file, Field& code, const std::string& value) {
  addRow(file, [&] { code = value; });
}

class FrmEmpvTest : public EmployeesTest {
 protected:
  // The base set-up has to run first, as the rows are added to the database it prepares.
  void SetUp() override {
    EmployeesTest::SetUp();
    addCodeRow(Access.SEC, SEC.CODIGO, "SEC1");
    addCodeRow(Access.SCI, SCI.CODIGO, "S0");
    addCodeRow(Access.TUR, TUR.CODIGO, "T1");
    addCodeRow(Access.HOR, HOR.CODIGO, "H1");
    for (const char* r : {"RL1", "RL2"}) addCodeRow(Access.REL, REL.CODIGO, r);
    addCodeRow(Access.RSI, RSI.CODIGO, "RS1");
    addCodeRow(Access.CTB, CTB.CODIGO, "CT");
    // CN is the contract type without an expiry, marked by "N"; CT leaves the mark blank and so
    // keeps the expiry date.
    addRow(Access.CTB, [] { CTB.CODIGO = "CN"; CTB.IND_VENCE = "N"; });
    // Payroll type 01 gets two classes, so the type alone does not settle which row is meant.
    for (const char* c : {"02", "05"})
      addRow(Access.NOM, [c] { NOM.TIPO = "01"; NOM.CLASE = c; NOM.DESCRIPCION = std::string("Nomina 01/") + c; });
  }
  // The form as the agreement's employee browse calls it: the agreement in CNV, the assignment
  // (but for an insert) in EMPV, the general parameters in VSY.
  TestDisplay::Run open(int request, const std::string& agreement = "C001", const std::string& employee = "1010") {
    return runRequest(
        request,
        [=] {
          Access.CNV.open();
          CNV.clear();
          CNV.CONVENIO = agreement;
          Access.CNV.tryFetch(CNV.CNVLLAVE);
          // The general parameters are set afresh for every run: RL1 is the general labour
          // relation and 1.25 its benefit factor.
          VSY.clear();
          VSY.REL_LABORAL = "RL1";
          VSY.FACT_PREST = 1.25;
          if (request != InsertRecord) assignmentInBuffer(employee, agreement);
        },
        [agreement] {
          // An insert from the browse gets the browse's range: the agreement.
          InsertPrime range(EMPV, {{EMPV.CONVENIO.index(), Value(agreement)}});
          FrmEmpv();
        });
  }
  static void stored(const std::string& employee, const std::string& agreement) {
    ASSERT_TRUE(assignmentInBuffer(employee, agreement)) << employee << "/" << agreement;
  }
};

TEST_P(FrmEmpvTest, TheEmployeeEnteredFillsTheNewAssignmentFromTheMasterWithTheHistorysSalary) {
  stored("1010", "C001");
  // The fixture already holds this employee under C001; without the removal the insert would meet
  // a key that is taken.
  ASSERT_EQ(Access.EMPV.remove(), Level::Benign);
  auto run = open(InsertRecord);
  auto f = ui.waitWindow(kInsert);
  EXPECT_EQ(f.state().help, "Qt1cv:FrmEmpv");
  EXPECT_EQ(f.text("?String:BusSalOSA"), "Qtcv:BusSalOSA - Busque el salario del OSA -  O");
  EXPECT_EQ(f.text("?EMPV:F_FIN"), "31.12.2024") << "the agreement's end";
  f.type("?EMPV:EMPLEADO", "1010");
  // The start comes from the master's date, not from the agreement, whose own start is 01.02.2024;
  // the end shown above remains the agreement's.
  EXPECT_EQ(f.text("?EMPV:F_INI"), "15.03.2020");
  EXPECT_EQ(f.text("?EMPV:F_ANTIGUEDAD"), "15.03.2020");
  EXPECT_EQ(f.text("?EMPV:TIPO_NOM"), "01");
  EXPECT_EQ(f.text("?EMPV:TP_CONTR"), "CT");
  // The option shows the number of the chosen radio button: 1 here is stored as "C", as checked
  // below.
  EXPECT_EQ(f.value("?EMPV:JORNADA"), 1);
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  stored("1010", "C001");
  EXPECT_EQ(EMPV.F_FIN.lng(), makeDate(12, 31, 2024));
  EXPECT_EQ(EMPV.F_INI.lng(), makeDate(3, 15, 2020));
  EXPECT_EQ(EMPV.CLASE_NOM.clip(), "02");
  EXPECT_EQ(EMPV.F_VCMT_CONTR.lng(), makeDate(6, 30, 2025));
  // The factor is 1.5 and not the general 1.25, so an employee's own factor is not replaced by the
  // parameter.
  EXPECT_EQ(EMPV.FACT_PREST.num(), 1.5);
  EXPECT_EQ(EMPV.JORNADA.clip(), "C");
  EXPECT_EQ(EMPV.CLASE_EMP.clip(), "OPER");
  EXPECT_EQ(EMPV.F_ULT_SALAR.lng(), makeDate(1, 1, 2024));
  EXPECT_EQ(EMPV.SALARIO.num(), 1234567.891);
}

TEST_P(FrmEmpvTest, WithTheTradeSalaryOnTheSalaryIsTheTradesConvertedByThePayrollFactors) {
  struct Case {
    const char* variable;    // Qtcv:BusSalOSA
    const char* indicator;   // the trade's salary key
    const char* union_;      // the union relation of the trade-salary row
    double tradeSalary;
    double factor1, factor2, factor3;
    double expected;
  };
  // The fallback: whenever the trade's salary cannot be used, the last salary of the history is
  // stored.
  const double history = 1234567.891;
  // The salary is divided by the first factor, then multiplied by the other two: 2000000 / 30 =
  // 66666.67, times 15 is 1000000, times 2 is 2000000. The expected values use the same order of
  // operations because the doubles are compared exactly.
  const Case cases[] = {
      {"o", "REL_sindical", "RS1", 2000000, 30, 15, 2, 2000000.0 / 30 * 15 * 2},  // left to right: 2,000,000
      {"O", "", "", 2000000, 30, 1, 1, 2000000.0 / 30},  // kept unrounded
      {"O", "", "RS1", 2000000, 30, 1, 1, history},      // the row needs the union relation: not found
      {"O", "", "", 0, 30, 1, 1, history},
      {"O", "", "", 2000000, 0, 1, 1, history},  // a payroll type without a first factor cannot convert
      {"N", "", "", 2000000, 30, 1, 1, history},
  };
  Access.EMPV.open();
  for (const auto& c : cases) {
    setVariable("Qtcv:BusSalOSA", c.variable);
    // Empties the trade-salary and payroll-type tables, so the one row each case adds is the only
    // one the form can find.
    for (FileManager* f : {&Access.OSA, &Access.TNM}) {
      f->open();
      f->setFrom(f == &Access.OSA ? OSA.OSALLAVE : TNM.TNMLLAVE);
      while (f->next() == Level::Benign) ASSERT_EQ(f->remove(), Level::Benign);
      f->close();
    }
    addRow(Access.OSA, [&] { OSA.OFICIO = "OF1"; OSA.REL_SINDICAL = c.union_; OSA.SALARIO = c.tradeSalary; });
    addRow(Access.TNM, [&] {
      TNM.TIPO = "01";
      TNM.FACTOR1 = c.factor1;
      TNM.FACTOR2 = c.factor2;
      TNM.FACTOR3 = c.factor3;
    });
    Access.OFI.open();
    OFI.clear();
    OFI.OFICIO = "OF1";
    ASSERT_EQ(Access.OFI.tryFetch(OFI.OFILLAVE), Level::Benign);
    // The key decides whether the union relation takes part in the search. With "REL_sindical" the
    // RS1 row is found, letter case aside; with a blank key that same row is missed.
    OFI.INDSALARIO = c.indicator;
    ASSERT_EQ(Access.OFI.update(), Level::Benign);
    Access.OFI.close();
    // The insert goes to C002, as the employee already has an assignment under C001.
    auto run = open(InsertRecord, "C002");
    auto f = ui.waitWindow(kInsert);
    f.type("?EMPV:EMPLEADO", "1010");
    f.press("?OK");
    run.join();
    ASSERT_EQ(response, RequestCompleted);
    stored("1010", "C002");
    EXPECT_EQ(EMPV.SALARIO.num(), c.expected) << c.variable << " " << c.indicator << " " << c.union_ << " "
                                             << c.tradeSalary << " " << c.factor1;
    // The next case inserts the same employee and agreement, so the row has to go first.
    ASSERT_EQ(Access.EMPV.remove(), Level::Benign);
  }
}

TEST_P(FrmEmpvTest, AChangeNeverCopiesTheMasterNorRecomputesTheSalary) {
  auto run = open(ChangeRecord);
  auto f = ui.waitWindow(kChange);
  f.type("?EMPV:SECCION", "SEC1");
  // Entering the employee again is what fills the record on an insert. On a change, the salary of
  // 900000.25 and department D30 must outlive it.
  f.type("?EMPV:EMPLEADO", "1010");
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  stored("1010", "C001");
  EXPECT_EQ(EMPV.SALARIO.num(), 900000.25);
  EXPECT_EQ(EMPV.DPTO.clip(), "D30");
}

// The history key brings back, into the "Jornada" option as into every entry, the value of the
// assignment the form saved last on the same thread.
TEST_P(FrmEmpvTest, TheWorkdayOptionTakesTheFieldHistoryLikeTheEntries) {
  // Both forms run one after the other within a single run, because the history is kept per thread
  // and a second open() would not have to share it.
  auto run = runRequest(
      ChangeRecord,
      [] {
        Access.CNV.open();
        CNV.CONVENIO = "C001";
        Access.CNV.tryFetch(CNV.CNVLLAVE);
        assignmentInBuffer("1010", "C001");
      },
      [] {
        FrmEmpv();
        // runRequest sets the request for the first form only, so the second needs its own before
        // it starts.
        GlobalRequest = InsertRecord;
        InsertPrime range(EMPV, {{EMPV.CONVENIO.index(), Value(std::string("C001"))}});
        FrmEmpv();
      });
  auto changed = ui.waitWindow(kChange);
  changed.press("?EMPV:JORNADA:Radio2");
  changed.type("?EMPV:N_HRS_P", "4");
  changed.press("?OK");
  auto inserted = ui.waitWindow(kInsert);
  // The new assignment starts without a workday, so the 2 that follows can only come from the
  // history.
  EXPECT_EQ(inserted.value("?EMPV:JORNADA"), 0);  // no radio chosen
  inserted.key(KeyCode::FieldHistory, "?EMPV:JORNADA");
  EXPECT_EQ(inserted.value("?EMPV:JORNADA"), 2) << "Parcial, as saved last";
  inserted.key(KeyCode::FieldHistory, "?EMPV:N_HRS_P");
  EXPECT_EQ(inserted.text("?EMPV:N_HRS_P"), "  4.00");
  inserted.press("?Cancel");
  run.join();
  // The insert was cancelled, so this reads the row the first form saved, with Radio2 stored as
  // "P".
  stored("1010", "C001");
  EXPECT_EQ(EMPV.JORNADA.clip(), "P");
}

// Another clerk saves the assignment while the form is open: refused once, then both kept.
TEST_P(FrmEmpvTest, ASaveKeepsWhatAnotherClerkSavedMeanwhile) {
  auto run = open(ChangeRecord);
  auto f = ui.waitWindow(kChange);
  f.type("?EMPV:SECCION", "SEC1");
  // Neither column is touched in the form, so both must come through the clerk's later save.
  runAsOtherUser("UPDATE EMPV SET SALARIO = 950000, PROYECTO = 'P-B' WHERE EMPLEADO = '1010' AND CONVENIO = 'C001'");
  refusedAsChangedMeanwhile(f);
  f.press("?OK");
  run.join();
  EXPECT_EQ(response, RequestCompleted);
  stored("1010", "C001");
  EXPECT_EQ(EMPV.SECCION.clip(), "SEC1");
  EXPECT_EQ(EMPV.SALARIO.num(), 950000);
  EXPECT_EQ(EMPV.PROYECTO.clip(), "P-B");
}

TEST_P(FrmEmpvTest, TheContractTypeShowsOrHidesTheExpiryDate) {
  auto run = open(ChangeRecord);
  auto f = ui.waitWindow(kChange);
  struct Case {
    const char* type;
    bool shown;
    const char* expiry;
  };
  // The rows share one open form. The first CN empties the date for good: when the blank type and
  // later CT show the entry again, the old date does not return.
  const Case cases[] = {
      {"CN", false, ""},  // no expiry: the date is emptied
      {"", true, ""},     // no contract type: no rule of the one read last
      {"CN", false, ""},
      {"CT", true, ""},  // shown again, the date still empty
  };
  for (const auto& c : cases) {
    f.type("?EMPV:TP_CONTR", c.type);
    // Entry, prompt and calendar button go together; one left visible would belong to a hidden
    // date.
    for (const char* control : {"?EMPV:F_VCMT_CONTR", "?EMPV:F_VCMT_CONTR:Prompt", "?Button11"})
      EXPECT_EQ(f.hidden(control), !c.shown) << c.type << " " << control;
    EXPECT_EQ(f.text("?EMPV:F_VCMT_CONTR"), c.expiry) << c.type;
  }
  f.press("?Cancel");
  run.join();
}

TEST_P(FrmEmpvTest, TheGeneralLabourRelationAsksForTheBenefitFactorAndAnyOtherZeroesIt) {
  auto run = open(ChangeRecord);
  auto f = ui.waitWindow(kChange);
  // The labour and payroll entries are on the second tab, which has to be in front before they are
  // used.
  f.selectTab("?CurrentTab", 2);
  // The general factor is filled in only where there is none: 0 becomes 1.25 with RL1, while the
  // 2.5 typed later survives RL1 being entered again.
  f.type("?EMPV:FACT_PREST", "0");
  f.type("?EMPV:REL_LABORAL", "RL1");
  EXPECT_FALSE(f.hidden("?EMPV:FACT_PREST"));
  EXPECT_TRUE(f.required("?EMPV:FACT_PREST"));
  EXPECT_EQ(f.text("?EMPV:FACT_PREST"), "  1.25");
  f.type("?EMPV:FACT_PREST", "2.5");
  f.type("?EMPV:REL_LABORAL", "RL1");
  EXPECT_EQ(f.text("?EMPV:FACT_PREST"), "  2.50");
  f.type("?EMPV:REL_LABORAL", "RL2");
  EXPECT_TRUE(f.hidden("?EMPV:FACT_PREST"));
  EXPECT_TRUE(f.hidden("?EMPV:FACT_PREST:Prompt"));
  f.press("?OK");
  run.join();
  stored("1010", "C001");
  // The 2.5 was still in the entry when RL2 hid it; the stored zero shows that hiding also clears
  // the value.
  EXPECT_EQ(EMPV.FACT_PREST.num(), 0);
  EXPECT_EQ(EMPV.REL_LABORAL.clip(), "RL2");
}

TEST_P(FrmEmpvTest, APayrollTypeMissingIsChosenInTheLookupWithItsClass) {
  auto run = open(ChangeRecord);
  auto f = ui.waitWindow(kChange);
  f.selectTab("?CurrentTab", 2);
  f.type("?EMPV:TIPO_NOM", "99");
  closeLookup("Nominas", kChange);
  EXPECT_EQ(f.focus(), "?EMPV:TIPO_NOM");
  // Closing the lookup settled nothing, so the unknown type is entered once more to open it again.
  f.type("?EMPV:TIPO_NOM", "99");
  chooseInLookup("Nominas", 2, kChange);
  EXPECT_EQ(f.text("?EMPV:TIPO_NOM"), "01");
  // The second row is 01/05, and its class replaces the assignment's along with the type, so the
  // two codes stay a pair.
  EXPECT_EQ(f.text("?EMPV:CLASE_NOM"), "05");
  EXPECT_EQ(f.text("?NOM:DESCRIPCION"), "Nomina 01/05");
  f.press("?OK");
  run.join();
  stored("1010", "C001");
  EXPECT_EQ(EMPV.CLASE_NOM.clip(), "05");
}

TEST_P(FrmEmpvTest, ABlankPayrollClassIsTheMastersOrSavedWithAWarning) {
  // The master's class is used first; the second round blanks it there and does not restore it, so
  // the order of the two rounds matters.
  for (bool masterHasClass : {true, false}) {
    if (!masterHasClass) {
      Access.EMP.open();
      EMP.clear();
      EMP.EMPLEADO = "1010";
      ASSERT_EQ(Access.EMP.tryFetch(EMP.EMPLLAVE), Level::Benign);
      EMP.CLASE_NOM = "";
      ASSERT_EQ(Access.EMP.update(), Level::Benign);
      Access.EMP.close();
    }
    auto run = open(ChangeRecord);
    auto f = ui.waitWindow(kChange);
    f.selectTab("?CurrentTab", 2);
    f.type("?EMPV:CLASE_NOM", "");
    f.press("?OK");
    if (!masterHasClass) {
      auto box = ui.waitMessage();
      EXPECT_EQ(box.text(), "Empleado sin clase de Nomina");
      EXPECT_EQ(box.caption(), "Atencion");
      // The box only warns: once it is answered the same save goes on, and the assignment is
      // stored with a blank class.
      box.answer(MessageButton::Ok);
    }
    run.join();
    EXPECT_EQ(response, RequestCompleted);
    stored("1010", "C001");
    EXPECT_EQ(EMPV.CLASE_NOM.clip(), masterHasClass ? "02" : "");
  }
}

QT1CV_INSTANTIATE_DB_SUITE(FrmEmpvTest);

}  // namespace
}  // namespace qt1cv
