// The quote engine of an agreement: the budget lines of the worked example line by line, the
// periods and divisors each item takes, the items that write nothing, approval, deletion after
// confirmation, the run log with and without the debug switch, and the blank agreement.
#include <gtest/gtest.h>

#include "module/quotes/quote_fixture.h"
#include "module/quotes/quotes.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/display.h"

namespace qt1cv {
namespace {

using Periods = std::vector<std::string>;

// Fixture for agreement runs. SetUp adds the agreement alone, and each test adds the periods,
// items and settings it needs, because the number of periods an item takes is also the default
// divisor of its amounts.
class OCotizarTest : public QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    addAgreement("C001");
  }
  // Four agreement periods of 2024: January to April, one each.
  void fourPeriods(const std::string& agreement = "C001") {
    addAgreementMonths(agreement, 1, 4);
  }
  const Periods four{"2024/01/01", "2024/02/01", "2024/03/01", "2024/04/01"};
};

// The item is worth 2 x 100 = 200, or 50 in each of four periods. The concepts give 10 % and 20 %
// of that, 5 and 10. ADMON is 65 x 10 % = 6.5, written as 7. IVA is 65 x 19 % = 12.35, written as
// 12: unlike in a contract run, ADMON is not part of its base.
TEST_P(OCotizarTest, TheWorkedExampleGivesItsLinesOneByOne) {
  fourPeriods();
  addGroupingConcept("G1", "1010", 10);
  addGroupingConcept("G1", "1020", 20);
  addItem({.owner = "C001", .type = "C", .quantity = 2, .rate = 100, .grouping = "G1", .admon = 10, .iva = 19});
  agreementRun(2, "C001");
  EXPECT_EQ(lines("C001"), joined({linesOf("0", "0100", four, 50), linesOf("1", "1010", four, 5),
                                   linesOf("1", "1020", four, 10), linesOf("2", "0200", four, 7),
                                   linesOf("4", "0400", four, 12)}));
  EXPECT_EQ(GLO.NMBEMP.get(), "Fin Liquidacion");
}

// An item with the default values does write lines, so each case spoils a single field and must
// bring the count to 0. A concept of two spaces counts as blank.
TEST_P(OCotizarTest, AnItemWithoutQuantityConceptOrRateWritesNothing) {
  fourPeriods();
  struct Case {
    const char* what;
    ItemRow item;
  };
  const std::vector<Case> cases{
      {"quantity 0", {.owner = "C001", .quantity = 0}},
      {"negative quantity", {.owner = "C001", .quantity = -1}},
      {"blank conceptCode", {.owner = "C001", .conceptCode = "  "}},
      {"rate 0", {.owner = "C001", .rate = 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Access.CNVZ.open();
    addItem(c.item);
    agreementRun(2, "C001");
    EXPECT_EQ(lineCount("C001"), 0);
    // The item is found by the number still in the CNVZ buffer and removed, so the next case runs
    // with its own item alone.
    CNVZ.CNVCZ = CNVZ.CNVCZ.lng();
    ASSERT_EQ(Access.CNVZ.tryFetch(CNVZ.CNVZLLAVE0), Level::Benign);
    ASSERT_EQ(Access.CNVZ.remove(), Level::Benign);
  }
}

// The item is valid in August and September, while the agreement periods and the company months
// both end in April. Neither source has a period for it.
TEST_P(OCotizarTest, AnItemOutsideEveryPeriodAndMonthWritesNothing) {
  fourPeriods();
  addCompanyMonths(1, 4);
  addItem({.owner = "C001", .from = day(8, 1), .to = day(9, 30)});
  agreementRun(2, "C001");
  EXPECT_EQ(lineCount("C001"), 0);
}

// The source is chosen per item. A001 overlaps two agreement periods, so it is split as 100 / 2 =
// 50 and takes no company month, although February and March are within its dates. B001 overlaps
// no agreement period and falls back to three months, 300 / 3 = 100.
TEST_P(OCotizarTest, AgreementPeriodsAreTakenBeforeCompanyMonthsForEachItem) {
  addAgreementPeriod("C001", "2024", "01", "01", day(1, 1), day(1, 15));
  addAgreementPeriod("C001", "2024", "01", "02", day(1, 16), day(1, 31));
  addCompanyMonths(1, 6);
  addItem({.owner = "C001", .rate = 100, .from = day(1, 1), .to = day(3, 31), .conceptCode = "A001"});  // two periods
  addItem({.owner = "C001", .rate = 300, .from = day(4, 1), .to = day(6, 30), .conceptCode = "B001"});  // three months
  agreementRun(2, "C001");
  EXPECT_EQ(lines("C001"), joined({linesOf("0", "A001", {"2024/01/01", "2024/01/02"}, 50),
                                   linesOf("0", "B001", {"2024/04/01", "2024/05/01", "2024/06/01"}, 100)}));
}

// The divisor changes the amount, not the periods written: 1200 / 12 = 100 in each of the three. A
// setting of 0 counts as none and gives 1200 / 3 = 400, whereas 0.5 is a setting whose integer
// part is 0 and no line is written. With the huge divisor the lines are there, at 0.
TEST_P(OCotizarTest, TheDivisorSettingReplacesTheNumberOfPeriods) {
  addAgreementMonths("C001", 1, 3);
  addItem({.owner = "C001", .quantity = 1, .rate = 1200});
  const Periods three{"2024/01/01", "2024/02/01", "2024/03/01"};
  struct Case {
    const char* divisor;
    std::vector<Line> shown;
  };
  const std::vector<Case> cases{
      {"12", linesOf("0", "0100", three, 100)},
      {"12.9", linesOf("0", "0100", three, 100)},  // the integer part
      {"0.5", {}},                                  // integer part 0: nothing at all
      {"0", linesOf("0", "0100", three, 400)},
      {"1e30", linesOf("0", "0100", three, 0)},     // held at the LONG's limit, never wrapped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("divisor ") + c.divisor);
    setVariable("CNVZ:Divisor", c.divisor);
    agreementRun(2, "C001");
    EXPECT_EQ(lines("C001"), c.shown);
    // The first two cases expect the same lines, so those of one must be gone before the next is
    // judged.
    removeLines("C001");
  }
}

// Five items give five "0" lines, but just C and c give a grouping line, so the type is compared
// without regard to case. One period covers the year, so nothing is divided: 100 x 10 % = 10.
TEST_P(OCotizarTest, OnlyStaffItemsOfTypeCUseTheirGrouping) {
  addAgreementPeriod("C001", "2024", "01", "01", day(1, 1), day(12, 31));
  addGroupingConcept("G1", "1010", 10);
  // If this concept were used, lines of 100 x 50 % = 50 would appear.
  addGroupingConcept("G1", " ", 50);  // a blank conceptCode is left out
  for (const char* type : {"C", "c", "I", "S", "T"})
    addItem({.owner = "C001", .type = type, .rate = 100, .grouping = "G1", .code = type});
  agreementRun(2, "C001");
  const Periods one{"2024/01/01"};
  EXPECT_EQ(lines("C001"), joined({linesOf("0", "0100", one, 100), linesOf("0", "0100", one, 100),
                                   linesOf("0", "0100", one, 100), linesOf("0", "0100", one, 100),
                                   linesOf("0", "0100", one, 100), linesOf("1", "1010", one, 10),
                                   linesOf("1", "1010", one, 10)}));
}

// One item in one period gives a single line to inspect. Of two Depto codes the later one, B20, is
// kept; the level ccosto is matched in lower case; FIJO99 is cut to four characters; a classifier
// with no structure code, such as AREA, stays blank.
TEST_P(OCotizarTest, TheStructureClassifiersFillEveryLine) {
  addAgreementPeriod("C001", "2024", "01", "01", day(1, 1), day(12, 31));
  addStructure("C001", "Depto", "A10");
  addStructure("C001", "Depto", "B20");
  addStructure("C001", "ccosto", "CC1");
  addStructure("C001", "TipoNomina", "TN");
  addStructure("C001", "ContratoTrabajo", "FIJO99");
  addItem({.owner = "C001"});
  agreementRun(2, "C001");
  Access.PTOM.open();
  // A cleared buffer places the start at the beginning of the key, so next() reads the first line.
  PTOM.clear();
  Access.PTOM.setStart(PTOM.PTOMLLAVE1);
  ASSERT_EQ(Access.PTOM.next(), Level::Benign);
  EXPECT_EQ(PTOM.DPTO.clip(), "B20");
  EXPECT_EQ(PTOM.CCOSTO.clip(), "CC1");
  EXPECT_EQ(PTOM.TP_CONTR.clip(), "FIJO");
  EXPECT_EQ(PTOM.AREA.clip(), "");
  EXPECT_EQ(PTOM.TP_ITEM.clip(), "C");
  EXPECT_EQ(PTOM.CONVENIO.clip(), "C001");
  EXPECT_EQ(PTOM.DESCRIPCION.clip(), "0100");
  // The line is dated with the last day of its period.
  EXPECT_EQ(PTOM.FECHA.lng(), day(12, 31));
  EXPECT_EQ(PTOM.CODIGO.clip(), "OF01");
  EXPECT_EQ(PTOM.CANTIDAD.num(), 1);
  EXPECT_EQ(PTOM.CNSEMPZ.lng(), 0);
}

// Goes through the three outcomes of option 5: answered No, answered otherwise, and run with no
// budget to delete.
TEST_P(OCotizarTest, DeletionAsksFirstAndKeepsTheBudgetWhenAnsweredNo) {
  fourPeriods();
  addItem({.owner = "C001"});
  agreementRun(2, "C001");
  ASSERT_EQ(lineCount("C001"), 4);
  {
    auto run = runAgreement(5, "C001");
    auto box = ui.waitMessage();
    EXPECT_EQ(box.request().text, "Existe Presupuesto Generado - Borrar y Continuar ?");
    EXPECT_EQ(box.request().caption, "Generacion de Presupuesto");
    box.answer(MessageButton::No);
    run.join();
  }
  EXPECT_EQ(lineCount("C001"), 4);
  EXPECT_EQ(GLO.DSCCPT.get(), "Proceso no Continuado");
  {
    auto run = runAgreement(5, "C001");
    // Ok is taken as consent: the lines are deleted just as the question says.
    ui.waitMessage().answer(MessageButton::Ok);
    run.join();
  }
  EXPECT_EQ(lineCount("C001"), 0);
  EXPECT_EQ(GLO.NMBEMP.get(), "BORRANDO Liquidacion");
  // Counted before the last run, since messagesShown() still holds the two questions asked above.
  std::size_t shown = ui.messagesShown().size();
  agreementRun(5, "C001");  // no budget: no question
  EXPECT_EQ(ui.messagesShown().size(), shown);
}

// C001 has two items and is marked A; C002 exists but has none and keeps a blank state.
TEST_P(OCotizarTest, ApprovalMarksTheAgreementOnlyWhenItHasItems) {
  addAgreement("C002");
  addItem({.owner = "C001"});
  addItem({.owner = "C001", .code = "OF02"});
  agreementRun(4, "C001");
  agreementRun(4, "C002");
  for (auto [code, state] : {std::pair{"C001", "A"}, std::pair{"C002", ""}}) {
    CNV.clear();
    CNV.CONVENIO = code;
    ASSERT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Benign);
    EXPECT_EQ(CNV.ESTADO.clip(), state) << code;
  }
}

// With two periods, each amount is traced once and followed by its two budget lines. The item's
// own amount fills log[2] to log[4] and IVA log[5] to log[7], after two heading lines.
TEST_P(OCotizarTest, TheDebugSwitchWritesOneTraceLinePerAmountAndPerLine) {
  addAgreementPeriod("C001", "2024", "01", "01", day(1, 1), day(6, 30));
  addAgreementPeriod("C001", "2024", "07", "01", day(7, 1), day(12, 31));
  addItem({.owner = "C001", .rate = 100, .iva = 19});
  // Without the switch the run leaves just headings, and a log in that state is emptied.
  agreementRun(2, "C001", 0);
  EXPECT_EQ(runLogLines().size(), 0u) << "a log without detail lines is emptied";
  removeLines("C001");
  agreementRun(2, "C001", 1);
  std::vector<std::string> log = runLogLines();
  ASSERT_EQ(log.size(), 2u + 2 + 4);
  EXPECT_EQ(log[0].rfind("Para la Gestion de Convenios Qt1cv:WingestionCNV Proceso 2  ", 0), 0u);
  EXPECT_EQ(log[1].rfind("        El Usuario ", 0), 0u);
  EXPECT_EQ(log[2], " tbc:concepto 0100 loc:divisor 2 loc:VALORP 50 GLO:W_VLR_LIQ 100");
  EXPECT_EQ(log[3].rfind("   Grabando PTOM del Concepto 0100 gLO:TP_ITEM ", 0), 0u);
  EXPECT_NE(log[3].find(" PTOM:PERIODO 20240101 Valor 50"), std::string::npos) << log[3];
  // The trace shows the amount before rounding: 100 x 19 % = 19, and 19 / 2 = 9.5.
  EXPECT_EQ(log[5], " tbc:concepto 0400 loc:divisor 2 loc:VALORP 9.5 GLO:W_VLR_LIQ 19");
}

// Three spaces count as blank. The second cursor change shows that the refusal also passes through
// the step that puts the cursor back.
TEST_P(OCotizarTest, ABlankAgreementIsRefusedAndTheCursorComesBack) {
  auto run = runAgreement(2, "   ");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.request().text, "Debe Indicar EL CONVENIO  ");
  EXPECT_EQ(box.request().caption, "Atencion");
  box.answer(MessageButton::Ok);
  run.join();
  EXPECT_EQ(ui.cursorChanges(), (std::vector<bool>{true, false}));
}

// The item and the company months are there, so the lack of an agreement row is what keeps lines
// from being written. The run still ends with its normal closing text and shows no error here.
TEST_P(OCotizarTest, AnAgreementThatDoesNotExistWritesNothing) {
  addItem({.owner = "X999"});
  addCompanyMonths(1, 12);
  agreementRun(2, "X999");
  EXPECT_EQ(lineCount("X999"), 0);
  EXPECT_EQ(GLO.NMBEMP.get(), "Fin Liquidacion");
}

QT1CV_INSTANTIATE_DB_SUITE(OCotizarTest);

}  // namespace
}  // namespace qt1cv
