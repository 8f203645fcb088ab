// The quote engine of a cleaning-service contract: the worked example line by line, the class
// and type rules of the grouping concepts, the liquidation form and its periods, the contract's
// agreement, approval, and the blank contract.
#include <gtest/gtest.h>

#include "module/quotes/quote_fixture.h"
#include "module/quotes/quotes.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/display.h"

namespace qt1cv {
namespace {

using Periods = std::vector<std::string>;
// A period is written as year, month and number within the month, so the last part is not a day: a
// second period in January would be 2024/01/02.
const Periods twoMonths{"2024/01/01", "2024/02/01"};

// Fixture for contract runs. K-1 belongs to C001, SYS:3 holds a subsidy of 100, and LCV:TIPOLIQ is
// M, which takes the company months, here January and February. A test adds items, runs option 2
// and compares the lines written for the contract.
class OCotizarAseoTest : public QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    addAgreement("C001");
    addContract("K-1", "C001");
    setVariable("SYS:3", "100");
    setVariable("LCV:TIPOLIQ", "M");
    addCompanyMonths(1, 2);
  }
  // An item of the contract valid in January and February.
  static ItemRow item(const std::string& type, double rate, const std::string& grouping = "G1") {
    // 2024 is a leap year, so February 29 closes the second month.
    return {.owner = "K-1", .type = type, .quantity = 1, .rate = rate, .from = day(1, 1), .to = day(2, 29),
            .grouping = grouping};
  }
};

// The first line is quantity x rate, 2 x 400 = 800, and the rest build on the rate of 400. P gives
// 400 x 10 % = 40 and S (400 - 100) x 5 % = 15. ADMON is 10 % of 400 + 40 + 15, 45.5, written as
// 46. IVA is 19 % of those 455 plus ADMON, about 95.1, written as 95. Each month carries the full
// amounts.
TEST_P(OCotizarAseoTest, TheWorkedExampleGivesItsLinesOneByOne) {
  addGroupingConcept("G1", "1010", 10, "P");
  addGroupingConcept("G1", "1020", 5, "S");
  ItemRow row = item("T", 400);
  row.quantity = 2;
  row.admon = 10;
  row.iva = 19;
  addItem(row);
  contractRun(2, "K-1");
  EXPECT_EQ(lines("K-1"), joined({linesOf("0", "0100", twoMonths, 800), linesOf("1", "1010", twoMonths, 40, "P", 10),
                                  linesOf("1", "1020", twoMonths, 15, "S", 5), linesOf("2", "0200", twoMonths, 46, "", 10),
                                  linesOf("4", "0400", twoMonths, 95, "", 19)}));
}

// Checks the grouping line alone, one type and class at a time. The rows show the rounding too:
// 2.5 is written as 3 and 1.25 as 1. A pair without a rule still writes its line, with the value
// 0.
TEST_P(OCotizarAseoTest, EachTypeAndClassPricesItsConceptOnTheRate) {
  struct Case {
    const char* type;
    const char* clase;
    double percentage;
    double rate;
    double value;
  };
  const std::vector<Case> cases{
      {"M", "H", 50, 600, 3},  // 600 / 120 x 50 % = 2.5
      {"C", "H", 50, 600, 1},  // 600 / 240 x 50 % = 1.25
      {"C", "S", 10, 400, 40}, // no subsidy on C
      {"T", "S", 10, 400, 30},
      {"U", "S", 10, 400, 30},
      {"I", "S", 10, 400, 40}, // supplies: the rate, whatever the class
      {"C", "X", 10, 400, 0},  // a class without a rule
      {"X", "P", 10, 400, 0},  // a type without a rule
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.clase);
    // Only this case's lines may be in the list that is compared.
    removeLines("K-1");
    Access.CAD.open();
    // The grouping code is made from type and class, such as GMH, so the concepts left by earlier
    // cases do not apply to this item.
    addGroupingConcept(std::string("G") + c.type + c.clase, "1010", c.percentage, c.clase);
    ItemRow row = item(c.type, c.rate, std::string("G") + c.type + c.clase);
    long number = addItem(row);
    contractRun(2, "K-1");
    std::vector<Line> got = lines("K-1");
    std::vector<Line> grouping;
    // Kind "1" marks the grouping lines; the item's own "0" lines are left out of the comparison.
    for (const Line& l : got)
      if (l.kind == "1") grouping.push_back(l);
    EXPECT_EQ(grouping, linesOf("1", "1010", twoMonths, c.value, c.clase, c.percentage));
    // The item is removed by the number addItem() returned. If it stayed, the next run would price
    // it again and add its grouping lines to that case.
    CNVZ.CNVCZ = number;
    ASSERT_EQ(Access.CNVZ.tryFetch(CNVZ.CNVZLLAVE0), Level::Benign);
    ASSERT_EQ(Access.CNVZ.remove(), Level::Benign);
  }
}

// CNVZ:SubsidioT names the system variable that holds the subsidy for type T. The number is cut to
// its integer part, 7.9 to 7, and one outside the int range is held at the nearer end, so
// 2147483648 reads SYS:2147483647.
TEST_P(OCotizarAseoTest, ASubsidyNumberBeyondAnIntTakesTheNearestLimit) {
  struct Case {
    const char* setting;
    const char* variable;  // the system variable the run must read
  };
  const std::vector<Case> cases{
      {"1e30", "SYS:2147483647"},
      {"-1e30", "SYS:-2147483648"},
      {"2147483648", "SYS:2147483647"},
      {"7.9", "SYS:7"},
  };
  addGroupingConcept("G1", "1020", 10, "S");
  addItem(item("T", 400));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    removeLines("K-1");
    setVariable("CNVZ:SubsidioT", c.setting);
    setVariable(c.variable, "100");
    contractRun(2, "K-1");
    std::vector<Line> grouping;
    for (const Line& l : lines("K-1"))
      if (l.kind == "1") grouping.push_back(l);
    // (400 - 100) x 10 %: the subsidy was read from the variable at the limit.
    EXPECT_EQ(grouping, linesOf("1", "1020", twoMonths, 30, "S", 10));
    // Set back to 0 so a later case that read this variable by mistake would get 400 x 10 % = 40,
    // not 30.
    setVariable(c.variable, "0");
  }
}

// Type X has no rule, so its concept is 0 and the bases rest on the rate alone: ADMON is 400 x 10
// % = 40 and IVA (400 + 40) x 10 % = 44.
TEST_P(OCotizarAseoTest, AnUnknownTypeAddsNothingToTheSurchargeBases) {
  addGroupingConcept("G1", "1010", 10, "P");
  ItemRow row = item("X", 400);
  row.admon = 10;
  row.iva = 10;
  addItem(row);
  contractRun(2, "K-1");
  EXPECT_EQ(lines("K-1"), joined({linesOf("0", "0100", twoMonths, 400), linesOf("1", "1010", twoMonths, 0, "P", 10),
                                  linesOf("2", "0200", twoMonths, 40, "", 10),
                                  linesOf("4", "0400", twoMonths, 44, "", 10)}));
}

// Two items in one run show that the grouping total starts again for each. If the first item's 50
// were carried over, the second one's IVA would be (200 + 50) x 10 % = 25 and not 20.
TEST_P(OCotizarAseoTest, EachItemTakesItsSurchargesOnItsOwnGroupingTotal) {
  addGroupingConcept("G1", "1010", 50, "P");
  ItemRow first = item("C", 100);
  first.admon = 10;
  addItem(first);
  ItemRow second = item("C", 200, "");
  second.iva = 10;
  second.code = "OF02";
  addItem(second);
  contractRun(2, "K-1");
  // First: grouping 50, ADMON (50 + 100) x 10 % = 15. Second: no grouping, no ADMON; IVA 200 x 10 %.
  EXPECT_EQ(lines("K-1"), joined({linesOf("0", "0100", twoMonths, 100), linesOf("1", "1010", twoMonths, 50, "P", 50),
                                  linesOf("2", "0200", twoMonths, 15, "", 10), linesOf("0", "0100", twoMonths, 200),
                                  linesOf("4", "0400", twoMonths, 20, "", 10)}));
}

// N takes the agreement periods marked "*", here January alone. M takes the company months, so
// February is charged although its agreement period is unmarked. With P no line is written.
TEST_P(OCotizarAseoTest, TheLiquidationFormChoosesThePeriods) {
  addAgreementPeriod("C001", "2024", "01", "01", day(1, 1), day(1, 31), "*");
  addAgreementPeriod("C001", "2024", "02", "01", day(2, 1), day(2, 29));  // not marked
  addItem(item("C", 100, ""));
  struct Case {
    const char* setting;
    const char* agreementVariable;
    Periods periods;
  };
  const std::vector<Case> cases{
      {"N", "", {"2024/01/01"}},
      {"M", "", twoMonths},
      {"N", "M", twoMonths},  // the agreement's base concept decides first
      {"P", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + "/" + c.agreementVariable);
    setVariable("LCV:TIPOLIQ", c.setting);
    if (!Access.CVRV.isOpen()) Access.CVRV.open();
    CVRV.clear();
    CVRV.CONCEPTO = "0001";
    CVRV.CONVENIO = "C001";
    CVRV.VARIABLE_ = "LCV:TIPOLIQ";
    // Removes the row a previous case may have left, because an agreement setting would override
    // the general one in this case.
    if (Access.CVRV.tryFetch(CVRV.CVRVLLAVE) == Level::Benign) {
      ASSERT_EQ(Access.CVRV.remove(), Level::Benign);
    }
    // An empty string stands for no row at all, not for a row with a blank value.
    if (*c.agreementVariable) {
      CVRV.clear();
      CVRV.CONCEPTO = "0001";
      CVRV.CONVENIO = "C001";
      CVRV.VARIABLE_ = "LCV:TIPOLIQ";
      CVRV.DATO = c.agreementVariable;
      ASSERT_EQ(Access.CVRV.insert(), Level::Benign);
    }
    removeLines("K-1");
    contractRun(2, "K-1");
    EXPECT_EQ(lines("K-1"), linesOf("0", "0100", c.periods, 100));
  }
}

// With a blank agreement, the contract's own code is used to find the agreement, both when
// generating and when approving.
TEST_P(OCotizarAseoTest, AContractWithoutAgreementIsItsOwnAgreementCode) {
  addAgreement("K-2");
  addContract("K-2", "");
  ItemRow row = item("C", 100, "");
  row.owner = "K-2";
  addItem(row);
  contractRun(2, "K-2");
  EXPECT_EQ(lines("K-2"), linesOf("0", "0100", twoMonths, 100));
  contractRun(4, "K-2");
  contractRun(4, "K-1");  // no agreement K-1: nothing changes
  CNV.CONVENIO = "K-2";
  ASSERT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Benign);
  EXPECT_EQ(CNV.ESTADO.clip(), "A");
  CNV.CONVENIO = "C001";
  ASSERT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Benign);
  // Approving K-1 leaves C001 unmarked, although K-1 belongs to it.
  EXPECT_EQ(CNV.ESTADO.clip(), "");
}

// The trace switch is on, so an empty log shows that a refused run clears it even then. The cursor
// is switched once and switched back.
TEST_P(OCotizarAseoTest, ABlankContractIsRefusedAndTheLogEmptied) {
  setVariable("O_COTIZARDEBUG", "1");
  // runContract() hands back the run so the message can be answered while it waits; join() comes
  // after the answer.
  auto run = runContract(2, "");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.request().text, "Debe Indicar el contrato  ");
  EXPECT_EQ(box.request().caption, "Atencion");
  box.answer(MessageButton::Ok);
  run.join();
  EXPECT_TRUE(runLogLines().empty());
  EXPECT_EQ(ui.cursorChanges(), (std::vector<bool>{true, false}));
}

TEST_P(OCotizarAseoTest, TheTraceSwitchWritesTheRunsTraceLines) {
  setVariable("O_COTIZARDEBUG", "1");
  addItem(item("C", 100, ""));
  contractRun(2, "K-1");
  std::vector<std::string> log = runLogLines();
  // Guards the fixed indexes below. An ASSERT stops the test here if the log is shorter, before
  // they read past its end.
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(log[2], " CONTRATO K-1 CONVENIO C001");
  EXPECT_EQ(log[3], " OPCION (2-GENERACION, 3-IMPRESION, 4-APROBACION, 5-EXTRAER) 2");
  // The code shown after CONTRATO in this line is the agreement's, C001, not K-1.
  EXPECT_EQ(log[4], " INICIA GENERACION CONTRATO C001");
  // rfind(text, 0) == 0 means that the line starts with the text; what follows it is not compared.
  EXPECT_EQ(log[5].rfind(" LOC:TIPOLIQ M", 0), 0u) << log[5];
}

QT1CV_INSTANTIATE_DB_SUITE(OCotizarAseoTest);

}  // namespace
}  // namespace qt1cv
