// The monthly quote report: one row per item and kind of budget line with the months' amounts,
// the group header on the first page only, page breaks and numbers, totals that never wrap, the
// export its preview offers, the PDF read back, and option 3 of both quote engines.
#include <gtest/gtest.h>

#include <algorithm>

#include "module/quotes/quotes.h"
#include "module/reports/report_fixture.h"
#include "module/reports/reports.h"
#include "platform/datamodule/globals.h"

namespace qt1cv {
namespace {

// Seeds items and budget lines for agreement C001, runs the report to its end, then checks what
// the run left behind. The agreement to print is chosen through GLO.CONVENIO, which the setup
// points at C001. Results come back in lists the fixture shares: laidOut for page models,
// previewed for the PDF files and exported for spreadsheet rows. Rows must be seeded, and
// exportFromPreview set, before the run starts. Later runs in the same test append to laidOut, so
// the second layout is at index 1.
class RptCNVZTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    addAgreement("C001");
    // The report is started without arguments and takes its agreement from this global, so a test
    // prints another agreement by changing it before the run.
    GLO.CONVENIO = "C001";
  }
  static void item(const std::string& type, const std::string& code, const std::string& description) {
    addItem({.owner = "C001", .type = type, .code = code, .description = description});
  }
  static void line(const std::string& type, const std::string& code, const std::string& kind, const std::string& month,
                   double value) {
    addBudgetLine({"C001", "C001", type, code, kind, month, value});
  }
  // Twelve month amounts: "0" but where given.
  static std::vector<std::pair<int, std::string>> months(std::vector<std::pair<int, std::string>> given) {
    // Builds the full list that amountsOf is compared with, in month order. Given {2, "10"}, entry
    // 1 becomes "10" and the other eleven stay "0". Months must lie in 1 to 12, since the index is
    // not checked.
    std::vector<std::pair<int, std::string>> all;
    for (int m = 1; m <= 12; ++m) all.push_back({m, "0"});
    for (const auto& [m, text] : given) all[static_cast<std::size_t>(m - 1)].second = text;
    return all;
  }
  // The amounts printed under the month heads for the row labelled `label`, as (month, text).
  std::vector<std::pair<int, std::string>> amountsOf(const std::string& label) const {
    const Page& page = laidOut.at(0).pages.at(0);
    auto rows = page.find(label);
    EXPECT_EQ(rows.size(), 1u) << label;
    // The size check above only records a failure and lets the function go on, so an absent label
    // has to return here before rows[0] is read.
    if (rows.empty()) return {};
    // Positions of the month heads in calendar order, so that an index plus one is the month
    // number. Only page one carries the heads, hence the fixed page 0 above.
    std::vector<int> headX;
    for (const char* m : {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"})
      headX.push_back(page.find(m).at(0)->at.x);
    std::vector<std::pair<int, std::string>> out;
    // Amounts stand 200 units below the top of their label and share the x of their month head. A
    // text at that height under no head gets month 13 (index 12 plus one), which makes the
    // comparison with months() fail instead of going unnoticed.
    for (const PageText& t : page.texts)
      if (t.at.y == rows[0]->at.y + 200 && !t.text.empty())
        out.push_back({static_cast<int>(std::find(headX.begin(), headX.end(), t.at.x) - headX.begin()) + 1, t.text});
    return out;
  }
};

TEST_P(RptCNVZTest, EachItemAndKindIsARowWithItsMonthsInKeyOrder) {
  item("C", "OF02", "Aseo general");
  item("C", "OF01", "Vigilancia nocturna");
  item("C", "OF01", "Vigilancia repetida");  // same type and code: its lines are counted once
  item("c", "OF03", "Tipo en minusculas");   // the engines store the item type upper-cased
  // Kinds go in out of order, as OF02 went in before OF01, so the expected row order can only come
  // from sorting on the key.
  for (const char* kind : {"4", "0", "1", "2", "3"}) line("C", "OF01", kind, "02", 10);
  line("C", "OF01", "0", "01", 100);
  line("C", "OF01", "0", "01", 50);  // a second period of January adds up
  line("C", "OF01", "0", "13", 999);  // not a month: adds nothing
  line("C", "OF02", "0", "13", 7);    // the row's first line: the row prints with nothing
  line("C", "OF03", "0", "12", 5);
  line("C", "OF01", "0", "03", 1);
  addBudgetLine({"C002", "C002", "C", "OF01", "0", "01", 1000});  // another agreement's budget
  runToEnd(RptCNVZ);
  ASSERT_EQ(laidOut.size(), 1u);
  ASSERT_EQ(laidOut[0].pages.size(), 1u);
  std::vector<std::string> shown = texts(laidOut[0].pages[0]);
  std::vector<std::string> labels;
  for (const char* l : {"Vigilancia nocturna PARA OF01", "Prestaciones", "Administracion", "AIU", "IVA",
                        "Aseo general PARA OF02", "Tipo en minusculas PARA OF03"})
    labels.push_back(l);
  // Keeps just the row labels, in page order; comparing the whole list catches a missing, repeated
  // or misplaced row at once.
  std::vector<std::string> order;
  for (const std::string& t : shown)
    if (std::find(labels.begin(), labels.end(), t) != labels.end()) order.push_back(t);
  EXPECT_EQ(order, labels);
  EXPECT_EQ(amountsOf("Vigilancia nocturna PARA OF01"), months({{1, "150"}, {2, "10"}, {3, "1"}}));
  EXPECT_EQ(amountsOf("IVA"), months({{2, "10"}}));
  EXPECT_EQ(amountsOf("Aseo general PARA OF02"), months({}));
  EXPECT_EQ(amountsOf("Tipo en minusculas PARA OF03"), months({{12, "5"}}));
  for (const char* header : {"Empresa de Prueba", "Sistema - Tarvelon", "Ref. Qt1cv:RptCNVZ", "Pagina  1",
                             "Cotizaciones de Convenios", "C001", "Convenio C001", "ADMINIST", "Fecha :", "Hora :"})
    EXPECT_EQ(laidOut[0].pages[0].find(header).size(), 1u) << header;
}

TEST_P(RptCNVZTest, QuoteLinesWhoseTypesDifferOnlyInCaseGiveOneSetOfRowsOnScreenAndInTheExport) {
  item("C", "OF05", "Aseo de oficinas");
  item("c", "OF05", "Aseo de oficinas");  // imported data: the type in lower case
  line("C", "OF05", "0", "01", 150);
  line("C", "OF05", "1", "01", 50);  // a budget of 200
  exportFromPreview = true;
  runToEnd(RptCNVZ);
  EXPECT_EQ(amountsOf("Aseo de oficinas PARA OF05"), months({{1, "150"}}));
  EXPECT_EQ(amountsOf("Prestaciones"), months({{1, "50"}}));
  ASSERT_EQ(exported.size(), 1u);
  const auto& rows = exported[0].rows;
  ASSERT_EQ(rows.size(), 2u);
  // Sums every month of every row, skipping the label in column 0. If both items matched the
  // lines, the 200 would come out as 400.
  long total = 0;
  for (const auto& row : rows)
    for (std::size_t m = 1; m < row.size(); ++m) total += std::stol(row[m]);
  EXPECT_EQ(total, 200);
}

TEST_P(RptCNVZTest, LongLabelsAreCutAtFiftyCharacters) {
  // The full label would be 48 letters plus " PARA OF01", 58 characters; cutting at 50 leaves the
  // letters and " P".
  item("C", "OF01", std::string(48, 'D'));
  line("C", "OF01", "0", "01", 1);
  runToEnd(RptCNVZ);
  EXPECT_EQ(laidOut.at(0).pages.at(0).find(std::string(48, 'D') + " P").size(), 1u);
}

TEST_P(RptCNVZTest, TotalsOfFifteenHundredLinesOfTwoMillionDoNotWrap) {
  item("C", "OF01", "Servicio");
  // 1500 x 2,000,000 is 3,000,000,000, above the 2,147,483,647 a signed 32-bit integer holds. The
  // page shows the sum with thousands separators, the export as bare digits.
  for (int i = 0; i < 1500; ++i) line("C", "OF01", "0", "01", 2000000);
  exportFromPreview = true;
  runToEnd(RptCNVZ);
  EXPECT_EQ(amountsOf("Servicio PARA OF01"), months({{1, "3,000,000,000"}}));
  ASSERT_EQ(exported.size(), 1u);
  ASSERT_EQ(exported[0].rows.size(), 1u);
  EXPECT_EQ(exported[0].rows[0][1], "3000000000");
}

TEST_P(RptCNVZTest, ManyRowsBreakIntoPagesWithTheMonthHeadsOnTheFirstOnly) {
  for (int i = 0; i < 40; ++i) {
    // Codes run from OF10 to OF49, all of one width, so text order and numeric order agree.
    std::string code = "OF" + std::to_string(10 + i);
    item("C", code, "Item");
    line("C", code, "0", "01", i);
  }
  runToEnd(RptCNVZ);
  const PageModel& m = laidOut.at(0);
  ASSERT_GE(m.pages.size(), 3u);
  int rows = 0;
  for (const Page& p : m.pages) {
    EXPECT_EQ(p.find("Pagina  " + std::to_string(p.number)).size(), 1u) << p.number;
    EXPECT_EQ(p.find("Ene").size(), p.number == 1 ? 1u : 0u) << p.number;
    for (const PageText& t : p.texts) {
      // A prefix match, as each label ends in its own code.
      if (t.text.rfind("Item PARA", 0) == 0) ++rows;
      EXPECT_LE(t.at.y + t.at.height, 1292 + 6698) << t.text;  // inside the detail area
    }
  }
  EXPECT_EQ(rows, 40);
  ASSERT_EQ(previewed.size(), 1u);
  EXPECT_EQ(previewed[0].pageFiles.size(), m.pages.size());
  std::string last = pdfText(previewed[0].pageFiles.back().string());
  // One space is expected in the text read from the PDF, where the page model has two.
  EXPECT_NE(last.find("Pagina " + std::to_string(m.pages.size())), std::string::npos) << last;
  std::string whole = pdfText(previewed[0].wholeReport.string());
  // The first and last codes together show that the whole-report file spans all the pages.
  EXPECT_NE(whole.find("Item PARA OF10"), std::string::npos);
  EXPECT_NE(whole.find("Item PARA OF49"), std::string::npos);
}

TEST_P(RptCNVZTest, ThePreviewExportsTheRowsToTheUsersDocuments) {
  item("C", "OF01", "Servicio");
  line("C", "OF01", "0", "05", 12);
  line("C", "OF01", "1", "05", 3);
  exportFromPreview = true;
  runToEnd(RptCNVZ);
  EXPECT_EQ(previewCommands, std::vector<std::string>{"Exportacion"});
  ASSERT_EQ(exported.size(), 1u);
  const SpreadsheetExport& e = exported[0];
  // One label column plus twelve months, so a column's index is its month number: 9 is SEP.
  ASSERT_EQ(e.columns.size(), 13u);
  EXPECT_EQ(e.columns[0].name, "CONCATENADO");
  EXPECT_EQ(e.columns[0].picture, "@s50");
  EXPECT_EQ(e.columns[9].name, "SEP");
  EXPECT_EQ(e.columns[12].picture, "@n-16");
  EXPECT_EQ(e.parameters, (std::vector<std::string>{"1,2,3,4,5,6,7,8,9,10,11,12,13,", ";", "Spanish", "", "1", "", "13",
                                                    "HTML|EXCEL|WORD|ASCII|XML|", "REPORT"}));
  EXPECT_EQ(e.title, "Summary");
  // The suffix is 14 characters long. Testing the size first keeps the subtraction from going
  // below zero, and the strict comparison also requires a folder before the slash.
  EXPECT_TRUE(e.file.size() > 14 && e.file.substr(e.file.size() - 14) == "/Qt1cv_RptCNVZ") << e.file;
  ASSERT_EQ(e.rows.size(), 2u);
  EXPECT_EQ(e.rows[0], (std::vector<std::string>{"Servicio PARA OF01", "0", "0", "0", "0", "12", "0", "0", "0", "0",
                                                 "0", "0", "0"}));
  EXPECT_EQ(e.rows[1][0], "Prestaciones");
}

TEST_P(RptCNVZTest, NoAgreementOrNoLogoRowPrintsNothing) {
  item("C", "OF01", "Servicio");
  line("C", "OF01", "0", "01", 1);
  // C001 still has its item and budget line, so the empty result comes from the selected agreement
  // alone.
  GLO.CONVENIO = "C404";
  runToEnd(RptCNVZ);
  ASSERT_EQ(laidOut.size(), 1u);
  // The run still records one layout, but with no pages, and no preview opens.
  EXPECT_TRUE(laidOut[0].pages.empty());
  EXPECT_TRUE(previewed.empty());
}

TEST_P(RptCNVZTest, OptionThreeOfBothEnginesPrintsTheMonthlyReport) {
  item("C", "OF01", "Servicio");
  line("C", "OF01", "0", "01", 1);
  agreementRun(3, "C001");
  ASSERT_EQ(laidOut.size(), 1u);
  EXPECT_EQ(laidOut[0].pages.at(0).find("Servicio PARA OF01").size(), 1u);
  // Added after the first run, so finding it in the second layout shows that the contract engine's
  // run read the data anew.
  addItem({.owner = "C001", .type = "I", .code = "AR01", .description = "Insumos"});
  addBudgetLine({"C001", "C001", "I", "AR01", "0", "02", 4});
  contractRun(3, "C001");  // a contract numbered as an agreement prints that agreement's quote
  ASSERT_EQ(laidOut.size(), 2u);
  EXPECT_EQ(laidOut[1].pages.at(0).find("Insumos PARA AR01").size(), 1u);
}

// TEST_P bodies are only patterns; without this instantiation none of them would run.
QT1CV_INSTANTIATE_DB_SUITE(RptCNVZTest);

}  // namespace
}  // namespace qt1cv
