// The quote breakdown: the item's own lines by its type, the budget lines of the classes P, S and
// blank merged on block, description and percentage ('H' left out), each block closed by a footer
// that names it with its sums, the grand total in whole units, and a refused statement that
// stops instead of printing an empty breakdown.
#include <gtest/gtest.h>

#include <algorithm>

#include "module/reports/report_fixture.h"
#include "module/reports/reports.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"

namespace qt1cv {
namespace {

class RptDesgloceTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    GLO.CONVENIO = "K-1";
    setVariable("SYS:3", "100");
    addConcept("1010", "Cesantias");
    addConcept("1020", "Vacaciones");
    addConcept("2010", "Caja");
  }
  long itemOf(const std::string& type, double rate, double quantity) {
    long n = addItem({.owner = "K-1", .type = type, .quantity = quantity, .rate = rate, .observations = "Operario de aseo"});
    GLO.CNVCZ = n;
    return n;
  }
  void line(long item, const std::string& clase, const std::string& conceptCode, double percentage, double value,
            const std::string& month = "01") {
    addBudgetLine({"K-1", "K-1", "T", "OF01", "1", month, value, clase, percentage, item, conceptCode});
  }
  // The page's texts from the first detail on (the header left out).
  std::vector<std::string> body() const {
    std::vector<std::string> t = texts(laidOut.at(0).pages.at(0));
    auto first = std::find(t.begin(), t.end(), "Desgloce de Cotización");
    return {first + 1, t.end()};
  }
};

TEST_P(RptDesgloceTest, BlocksPrintInOrderEachClosedByItsOwnNameAndSums) {
  long item = itemOf("T", 1000, 2);
  for (const char* month : {"01", "02", "03"}) line(item, "P", "1010", 8.33, 150, month);  // one row
  line(item, "P", "1020", 4.17, 75);
  line(item, "S", "2010", 4, 72);
  line(item, "", "9999", 0, 10);    // a concept missing in CPT: blank description
  line(item, "H", "1010", 50, 999);  // hour-based grouping lines are not part of the breakdown
  line(item + 1, "P", "1010", 8.33, 555);  // another item's line
  runToEnd(RptDesgloceCotiza);
  EXPECT_EQ(body(), (std::vector<std::string>{
                        "Operario de aseo", "", "1,800.00", "AUX. TRANSPORTE", "", "200.00",
                        "DEVENGADOS", "", "2,000.00",
                        "Cesantias", "8.33", "150.00", "Vacaciones", "4.17", "75.00",
                        "PRESTACIONES SOCIALES", "12.50", "225.00",
                        "Caja", "4.00", "72.00",
                        "PARAFISCALES Y SEG SOCIAL", "4.00", "72.00",
                        "", "", "10.00",
                        "OTROS DEVENGADOS", "", "10.00",
                        "T O T A L", "2,307"}));
  const Page& page = laidOut[0].pages[0];
  for (const char* header : {"Empresa de Prueba", "Ref - Qt1cv:RptDesgloceCotiza", "Pagina 1", "ADMINISTRADO"})
    EXPECT_EQ(page.find(header).size(), 1u) << header;
}

TEST_P(RptDesgloceTest, TheItemsTypeDecidesItsOwnLines) {
  struct Case {
    const char* type;
    const char* subsidy;
    std::vector<std::string> own;  // descriptions and amounts of the DEVENGADOS block
  };
  for (const Case& c : std::vector<Case>{{"T", "100", {"Operario de aseo", "1,800.00", "AUX. TRANSPORTE", "200.00"}},
                                         {"U", "0", {"Operario de aseo", "2,000.00"}},
                                         {"C", "100", {"Operario de aseo", "2,000.00"}},
                                         {"M", "100", {"Operario de aseo", "2,000.00"}},
                                         {"I", "100", {}},
                                         {"S", "100", {}}}) {
    SCOPED_TRACE(c.type);
    setVariable("SYS:3", c.subsidy);
    long item = itemOf(c.type, 1000, 2);
    line(item, "P", "1010", 10, 5);
    laidOut.clear();
    runToEnd(RptDesgloceCotiza);
    std::vector<std::string> b = body();
    std::vector<std::string> own;
    auto block = std::find(b.begin(), b.end(), "DEVENGADOS");
    for (auto it = b.begin(); block != b.end() && it != block; it += 3) {
      own.push_back(*it);
      own.push_back(*(it + 2));
    }
    EXPECT_EQ(own, c.own);
    EXPECT_EQ(block == b.end(), c.own.empty());
  }
}

// The engine's budget of one item of each type, broken down: the item's value prints once, as
// its own lines or as its budget line, and the total is that of one period's lines.
TEST_P(RptDesgloceTest, TheTotalOfEachItemTypeIsItsBudgetLinesOfOnePeriodEachOnce) {
  addAgreement("C001");
  addContract("K-1", "C001");
  setVariable("LCV:TIPOLIQ", "M");
  addCompanyMonths(1, 2);
  for (auto [code, description] : std::vector<std::pair<const char*, const char*>>{
           {"0100", "Basico contrato"}, {"1030", "Dotacion"}, {"0200", "Administracion"}, {"0300", "AIU"},
           {"0400", "IVA"}})
    addConcept(code, description);
  addGroupingConcept("G1", "1010", 10, "P");
  addGroupingConcept("G1", "1020", 5, "S");
  addGroupingConcept("G1", "1030", 2, "");
  for (const char* type : {"C", "M", "T", "U", "I", "S"}) {
    SCOPED_TRACE(type);
    removeLines("K-1");
    long item = addItem({.owner = "K-1", .type = type, .quantity = 2, .rate = 1000, .from = day(1, 1),
                         .to = day(2, 29), .grouping = "G1", .admon = 10, .aiu = 5, .iva = 19,
                         .observations = "Operario de aseo"});
    contractRun(2, "K-1");
    WideTotal onePeriod;
    long count = 0;
    for (const Line& l : lines("K-1"))
      if (l.period == "2024/01/01") {
        onePeriod.add(l.value);
        ++count;
      }
    ASSERT_EQ(count, 7);  // the value, three grouping concepts, three surcharges
    GLO.CONVENIO = "K-1";
    GLO.CNVCZ = item;
    laidOut.clear();
    runToEnd(RptDesgloceCotiza);
    std::vector<std::string> b = body();
    auto total = std::find(b.begin(), b.end(), "T O T A L");
    ASSERT_NE(total, b.end());
    EXPECT_EQ(*(total + 1), onePeriod.format("@n16"));
    bool ownLines = std::string("CMTU").find(type) != std::string::npos;
    EXPECT_EQ(std::count(b.begin(), b.end(), "Basico contrato"), ownLines ? 0 : 1);
    EXPECT_EQ(std::count(b.begin(), b.end(), "DEVENGADOS"), ownLines ? 1 : 0);
    CNVZ.CNVCZ = item;
    ASSERT_EQ(Access.CNVZ.tryFetch(CNVZ.CNVZLLAVE0), Level::Benign);
    ASSERT_EQ(Access.CNVZ.remove(), Level::Benign);
  }
}

TEST_P(RptDesgloceTest, ASubsidyNumberBeyondAnIntTakesTheNearestLimitAsTheEngineDoes) {
  struct Case {
    const char* setting;
    const char* variable;  // the system variable the breakdown must read
  };
  for (const Case& c : std::vector<Case>{{"1e30", "SYS:2147483647"}, {"-1e30", "SYS:-2147483648"}, {"7.9", "SYS:7"}}) {
    SCOPED_TRACE(c.setting);
    setVariable("SYS:3", "0");
    setVariable("CNVZ:SubsidioT", c.setting);
    setVariable(c.variable, "100");
    itemOf("T", 1000, 2);
    laidOut.clear();
    runToEnd(RptDesgloceCotiza);
    std::vector<std::string> b = body();
    auto own = std::find(b.begin(), b.end(), "AUX. TRANSPORTE");
    ASSERT_NE(own, b.end());
    EXPECT_EQ(*(own + 2), "200.00");  // 100 x 2: the subsidy read from the variable at the limit
    setVariable(c.variable, "0");
  }
}

TEST_P(RptDesgloceTest, TheGrandTotalOfFifteenHundredLinesOfTwoMillionDoesNotWrap) {
  long item = itemOf("I", 0, 0);
  for (int i = 0; i < 1500; ++i) line(item, "P", "C" + std::to_string(i), 1 + i, 2000000);  // distinct rows
  runToEnd(RptDesgloceCotiza);
  std::vector<std::string> all = allTexts();
  auto total = std::find(all.begin(), all.end(), "T O T A L");
  ASSERT_NE(total, all.end());
  EXPECT_EQ(*(total + 1), "3,000,000,000");
  EXPECT_EQ(std::count(all.begin(), all.end(), "PRESTACIONES SOCIALES"), 1);  // one block footer
  EXPECT_GT(laidOut[0].pages.size(), 30u);
}

TEST_P(RptDesgloceTest, AStatementTheDatabaseRefusesStopsInsteadOfPrinting) {
  itemOf("T", 1000, 2);
  expectStopWithoutPrinting(Access.PTOM, RptDesgloceCotiza);
}

QT1CV_INSTANTIATE_DB_SUITE(RptDesgloceTest);

}  // namespace
}  // namespace qt1cv
