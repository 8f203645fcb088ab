// The report layout: bands under each other in the detail area, the page header on every page,
// the break before a band that does not fit, groups closing innermost first, totals that never
// wrap, and the pages drawn to PDF and read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>

#include "runtime/report/layout.h"
#include "runtime/report/pdf.h"
#include "runtime/report/private_files.h"

namespace qt1cv {
namespace {

// Feeds small bands of known height to a ReportLayout and checks where they land. print places the
// bands, finish hands over a PageModel, and the tests search its pages by text and compare
// positions. GroupedReport prints through the same layout, with WideTotal supplying the figures of
// its footers. The PDF test takes a model on through writeReportPages and reads the files back
// with pdftotext and pdfinfo, which must be installed.
Band textBand(int height, const std::string& text) {
  Band b(height);
  b.text({100, 0, 4000, height}, text);
  return b;
}

ReportLayout smallReport() {
  // The detail area starts at x 500, y 1500 and is 1000 high; the page header starts at 200 and
  // its 300-high band ends well above it.
  ReportLayout report({8500, 11000}, {500, 1500, 7500, 1000});  // room for four bands of 250
  report.setPageHeader({500, 200, 7500, 1000}, [](int page) {
    Band b(300);
    b.text({6000, 0, 1500, 200}, pageNumberText("Pagina", 2, page), {}, TextAlign::Right);
    return b;
  });
  return report;
}

TEST(ReportLayout, BandsFollowEachOtherAndBreakWhenTheyDoNotFit) {
  ReportLayout report = smallReport();
  // Nine bands at four a page fill two pages and leave one band for a third.
  for (int i = 1; i <= 9; ++i) report.print(textBand(250, "fila " + std::to_string(i)));
  PageModel model = report.finish();
  ASSERT_EQ(model.pages.size(), 3u);
  const Page& first = model.pages[0];
  ASSERT_EQ(first.find("fila 1").size(), 1u);
  EXPECT_EQ(first.find("fila 1")[0]->at.y, 1500);
  // Positions are absolute on the page: the area's left edge, 500, plus the text's own 100.
  // Likewise "fila 4" lies three bands down, at 1500 + 3 * 250 = 2250.
  EXPECT_EQ(first.find("fila 1")[0]->at.x, 600);
  EXPECT_EQ(first.find("fila 4")[0]->at.y, 2250);
  EXPECT_TRUE(first.find("fila 5").empty());
  EXPECT_EQ(model.pages[1].find("fila 5")[0]->at.y, 1500);  // the top of the next page
  EXPECT_EQ(model.pages[2].find("fila 9").size(), 1u);
  for (int p = 1; p <= 3; ++p) {
    // The number is padded to two places, so page 1 reads "Pagina  1" with two blanks.
    auto number = model.pages[static_cast<std::size_t>(p - 1)].find("Pagina  " + std::to_string(p));
    ASSERT_EQ(number.size(), 1u) << p;
    EXPECT_EQ(number[0]->at.y, 200);
  }
}

TEST(ReportLayout, NothingPrintedHasNoPage) {
  ReportLayout report = smallReport();
  EXPECT_TRUE(report.finish().pages.empty());
}

TEST(ReportLayout, ABandTallerThanTheAreaStillPrintsOnAPageOfItsOwn) {
  ReportLayout report = smallReport();
  report.print(textBand(250, "antes"));
  // At 1400 the band exceeds the 1000 of an empty page, so a layout that kept breaking until it
  // fitted would never stop.
  report.print(textBand(1400, "alta"));
  PageModel model = report.finish();
  ASSERT_EQ(model.pages.size(), 2u);
  EXPECT_EQ(model.pages[1].find("alta")[0]->at.y, 1500);
}

TEST(ReportLayout, GroupsCloseInnermostFirstAndOpenOutermostFirst) {
  // The area is high enough to keep every band on one page, so the texts of page 0 give the whole
  // printing order.
  ReportLayout report({8500, 11000}, {0, 0, 8000, 100000});
  WideTotal block;
  // Groups are listed outermost first. The block footer is built when the group closes and must be
  // read before the reset, or it would show 0.
  GroupedReport groups(report, {{[] { return textBand(10, "cabeza convenio"); }, [] { return textBand(10, "pie convenio"); }, {}},
                                {{}, [&] { return textBand(10, "pie " + block.toString()); }, [&] { block.reset(); }}});
  struct Row {
    const char* agreement;
    const char* block;
    double amount;
  };
  // The block stays "P" from the third row to the fourth, but the change of agreement closes it
  // too: "pie 1" comes before "pie convenio".
  for (Row r : std::vector<Row>{{"C1", "0", 5}, {"C1", "0", 7}, {"C1", "P", 1}, {"C2", "P", 2}}) {
    // detail comes before add, because a changed key closes the old group here and its footer must
    // not include the new row: 5 + 7 prints as 12 when "P" arrives.
    groups.detail({r.agreement, r.block}, textBand(10, std::string("fila ") + r.block));
    block.add(r.amount);
  }
  groups.finish();
  std::vector<std::string> printed;
  PageModel model = report.finish();
  for (const PageText& t : model.pages.at(0).texts) printed.push_back(t.text);
  EXPECT_EQ(printed, (std::vector<std::string>{"cabeza convenio", "fila 0", "fila 0", "pie 12", "fila P", "pie 1",
                                               "pie convenio", "cabeza convenio", "fila P", "pie 2", "pie convenio"}));
}

TEST(WideTotal, SumsBeyondTheFieldsNeverWrapAndShowHashesWhenThePictureIsTooNarrow) {
  WideTotal t;
  // 1500 * 2,000,000 is 3,000,000,000, above the 2,147,483,647 of a signed 32-bit integer.
  for (int i = 0; i < 1500; ++i) t.add(2000000);
  EXPECT_EQ(t.toString(), "3000000000");
  EXPECT_EQ(t.format("@n14"), "3,000,000,000");
  // With its commas the total takes 13 characters: it fits @n14 but not @n10.
  EXPECT_EQ(t.format("@n10"), "##########");
  WideTotal huge = t.times(4000000000L).times(4000000000L);  // beyond 64 bits
  EXPECT_EQ(huge.toString(), "48000000000000000000000000000");
  EXPECT_EQ(huge.format("@n16"), "################");
  WideTotal cents(2);
  // Each amount is rounded as it is added: 0.125 becomes 0.13, and 0.13 - 1.50 is -1.37. Rounding
  // the exact sum, -1.375, half away from zero would give -1.38.
  cents.add(0.125);
  cents.add(-1.5);
  EXPECT_EQ(cents.toString(), "-1.37");
}

TEST(ReportPictures, NumbersDatesAndTextsAsTheReportsShowThem) {
  EXPECT_EQ(pictured("@n10.2B", 0.0), "");
  EXPECT_EQ(pictured("@n-17.2B", -1234.5), "-1,234.50");
  EXPECT_EQ(pictured("@s8", std::string("ADMINISTRADOR")), "ADMINIST");
  EXPECT_EQ(pageNumberText("Pagina", 1, 1000), "Pagina 1000");
}

// Collects the standard output of a shell command; the unique_ptr's pclose waits for the command
// to end. If popen fails, the result is empty and the caller's comparison fails.
std::string run(const std::string& command) {
  std::array<char, 4096> buffer{};
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

TEST(ReportPdf, EachPageAndTheWholeReportReadBackWithTheirTexts) {
  ReportLayout report = smallReport();
  // Four rows fill the first page; rows 5 and 6 and the grown box share the second.
  for (int i = 1; i <= 6; ++i) report.print(textBand(250, "Cotización fila " + std::to_string(i)));
  Band box(100);
  box.textBox({0, 0, 1500, 100}, "una descripción larga que no cabe en una sola línea del informe");
  EXPECT_GT(box.height(), 250);  // the text box grew to hold its lines
  report.print(box);
  PageModel model = report.finish();
  ReportPages pages;
  std::string error;
  ASSERT_TRUE(writeReportPages(model, newReportBase(), "Prueba", pages, error)) << error;
  ASSERT_EQ(pages.pageFiles.size(), model.pages.size());
  std::string second = run("pdftotext -layout '" + pages.pageFiles[1].string() + "' -");
  EXPECT_NE(second.find("Cotización fila 5"), std::string::npos) << second;
  EXPECT_NE(second.find("Pagina 2"), std::string::npos);  // the reader joins blanks
  EXPECT_EQ(second.find("fila 1"), std::string::npos);
  std::string whole = run("pdftotext '" + pages.wholeReport.string() + "' -");
  EXPECT_NE(whole.find("fila 1"), std::string::npos);
  EXPECT_NE(whole.find("sola"), std::string::npos);
  // tr squeezes the blanks pdfinfo aligns its columns with, so the line can be compared whole.
  EXPECT_EQ(run("pdfinfo '" + pages.wholeReport.string() + "' | grep Pages | tr -s ' '"), "Pages: 2\n");
  struct stat st {};
  ASSERT_EQ(stat(pages.wholeReport.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(privateReportFolder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(PrivateFiles, ALinkPlantedWhereAFileGoesIsReplacedNotFollowed) {
  std::filesystem::path target = privateReportFolder() / "target";
  std::filesystem::path planted = newReportBase();
  std::string error;
  ASSERT_TRUE(writePrivateFile(target, "intacto", error)) << error;
  std::filesystem::create_symlink(target, planted);
  ASSERT_TRUE(writePrivateFile(planted, "informe", error)) << error;
  EXPECT_FALSE(std::filesystem::is_symlink(planted));
  std::ifstream in(target);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), "intacto");
}

}  // namespace
}  // namespace qt1cv
