// The spreadsheet export: each format read back, the numbers exact, the texts escaped, and the
// window the report's preview opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/framework/output_calls.h"
#include "runtime/report/private_files.h"
#include "runtime/ui/test_display.h"

namespace qt1cv {
namespace {

// Read as binary so that the "\r\n" line ends stay as written, since the tests compare them. A
// missing file gives "".
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a command writes on its standard output (the test's own fixed commands only).
std::string output(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  // Appends by the count read, not up to a terminator, so output with zero bytes or without line
  // breaks is kept whole.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  ::pclose(p);
  return out;
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The new name serves as a folder here, so TearDown can remove everything a test wrote in one
    // call.
    folder_ = newReportBase();
    std::filesystem::create_directory(folder_);
    // Has no extension: the export adds the one that belongs to the format.
    path_ = (folder_ / "Qt1cv_RptCNVZ").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // On failure the exporter returns an empty name and its reason in error; the test then fails
  // here but goes on with "".
  std::string exported(const std::string& format) {
    std::string error;
    std::string file = krf::exportRows(format, columns_, rows_, parameters_, "Summary", path_, error);
    EXPECT_FALSE(file.empty()) << error;
    return file;
  }

  std::filesystem::path folder_;
  std::string path_;
  // One text column and two with a number picture. The picture matters: "-12" is a number in ENERO
  // but would be plain text in CONCATENADO.
  std::vector<ExportColumn> columns_{{1, "CONCATENADO", 100, "@s50"}, {2, "ENERO", 100, "@n-16"},
                                     {3, "FEBRERO", 100, "@n-16"}};
  // Covers markup characters, quotes and the list separator in one text, a value above the 32-bit
  // range (3000000000), a negative one, one of 17 digits and a blank.
  std::vector<ExportRow> rows_{{"Aseo <\"&\"> PARA 01; 'x'", "3000000000", "-12"},
                               {"IVA", "12345678901234567", ""}};
  // The first entry lists the columns to export, by number and in order.
  std::vector<std::string> parameters_{"1,2,3,", ";", "Spanish", "", "1", "", "3", "HTML|EXCEL|WORD|ASCII|XML|", "REPORT"};
};

TEST_F(ExportTest, TheWorkbookHoldsTheHeadingsTextsAndExactNumbers) {
  std::string file = exported("EXCEL");
  EXPECT_EQ(file, path_ + ".xlsx");
  // A workbook is a zip archive: the sheet holds the numbers in its cells, while texts stand in
  // sharedStrings.xml and their cells, marked t="s", refer to them.
  std::string sheet = output("unzip -p '" + file + "' xl/worksheets/sheet1.xml");
  std::string strings = output("unzip -p '" + file + "' xl/sharedStrings.xml");
  ASSERT_FALSE(sheet.empty());
  for (const char* text : {"CONCATENADO", "ENERO", "FEBRERO", "Aseo &lt;\"&amp;\"&gt; PARA 01; 'x'", "IVA"})
    EXPECT_NE(strings.find(text), std::string::npos) << text << "\n" << strings;
  // Row 1 holds the headings, so B2 is ENERO of the first data row and B3 that of the second.
  EXPECT_NE(sheet.find("<c r=\"B2\"><v>3000000000</v></c>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<c r=\"C2\"><v>-12</v></c>"), std::string::npos) << sheet;
  // Too many digits for a spreadsheet number: kept whole, as text.
  EXPECT_NE(sheet.find("<c r=\"B3\" t=\"s\">"), std::string::npos) << sheet;
  // A double holds every whole number only up to 9007199254740992, so this larger one could lose
  // its last digits as a number.
  EXPECT_NE(strings.find("12345678901234567"), std::string::npos);
  EXPECT_NE(output("unzip -p '" + file + "' xl/workbook.xml").find("name=\"Summary\""), std::string::npos);
}

TEST_F(ExportTest, EachTextFormatEscapesWhatItMust) {
  struct Case {
    std::string format, extension;
    std::vector<std::string> expected;
  };
  // The same text differs by format: the apostrophe is &#39; in HTML and &apos; in XML. The
  // separated text leaves it alone, but puts the field in quotes and doubles the quotes inside.
  // The blank last cell still gets its separator.
  const std::vector<Case> cases{
      {"HTML", ".html", {"<th>CONCATENADO</th><th>ENERO</th><th>FEBRERO</th>",
                         "<td>Aseo &lt;&quot;&amp;&quot;&gt; PARA 01; &#39;x&#39;</td>", ">3000000000</td>",
                         ">12345678901234567</td>", "<title>Summary</title>"}},
      {"WORD", ".doc", {"<th>CONCATENADO</th>", "<td>Aseo &lt;&quot;&amp;&quot;&gt; PARA 01; &#39;x&#39;</td>"}},
      {"XML", ".xml", {"<REPORT>", "<ROW><CONCATENADO>Aseo &lt;&quot;&amp;&quot;&gt; PARA 01; &apos;x&apos;</CONCATENADO>"
                                   "<ENERO>3000000000</ENERO><FEBRERO>-12</FEBRERO></ROW>",
                       "<ENERO>12345678901234567</ENERO>"}},
      {"ASCII", ".txt", {"CONCATENADO;ENERO;FEBRERO\r\n", "\"Aseo <\"\"&\"\"> PARA 01; 'x'\";3000000000;-12\r\n",
                         "IVA;12345678901234567;\r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    std::string file = exported(c.format);
    EXPECT_EQ(file, path_ + c.extension);
    std::string text = contents(file);
    for (const std::string& e : c.expected) EXPECT_NE(text.find(e), std::string::npos) << e << "\n" << text;
  }
  // Parses the file that the loop left behind. Output of 2, the root's children, shows well-formed
  // XML with one element per row; a parse error would print nothing here.
  EXPECT_EQ(output("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E; "
                   "print(len(E.parse(sys.argv[1]).getroot()))\" '" + path_ + ".xml'"),
            "2\n");
}

// A text a spreadsheet would run as a formula is written as a label; the numbers stay numbers.
TEST_F(ExportTest, SeparatedTextWritesAFormulaLikeTextAsALabelAndLeavesTheNumbers) {
  struct Case {
    ExportRow row;
    std::string line;
  };
  // The first character decides: "-5 PARA X" gets an apostrophe, while "Aseo - PARA 01" with its
  // dash inside does not. "-12" keeps its sign because it is a number in a number column. The "\r"
  // row is put in quotes as well, since it holds a line break character.
  const std::vector<Case> cases{
      {{"=cmd|' /C calc'!A0", "-12", "-0.50"}, "'=cmd|' /C calc'!A0;-12;-0.50"},
      {{"+1+1", "7", ""}, "'+1+1;7;"},
      {{"-5 PARA X", "0", "3000000000"}, "'-5 PARA X;0;3000000000"},
      {{"@SUM(A1)", "1", "2"}, "'@SUM(A1);1;2"},
      {{"\tTAB", "1", "2"}, "'\tTAB;1;2"},
      {{"\rCR", "1", "2"}, "\"'\rCR\";1;2"},
      {{"Aseo PARA 01", "=2+2", "-"}, "Aseo PARA 01;'=2+2;'-"},  // not numbers in a number column
      {{"Aseo - PARA 01", "-1", "2"}, "Aseo - PARA 01;-1;2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    rows_ = {c.row};
    std::string text = contents(exported("ASCII"));
    // Compares the whole file, so a stray quote or apostrophe anywhere fails the case.
    EXPECT_EQ(text, "CONCATENADO;ENERO;FEBRERO\r\n" + c.line + "\r\n");
  }
  rows_ = {{"=cmd|' /C calc'!A0", "-12", "1"}};
  std::string file = exported("EXCEL");
  // The ">" and "<" around the text show that the workbook adds no apostrophe; there the cell's
  // type already makes it a text.
  EXPECT_NE(output("unzip -p '" + file + "' xl/sharedStrings.xml").find(">=cmd|' /C calc'!A0<"), std::string::npos);
  std::string sheet = output("unzip -p '" + file + "' xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<c r=\"A2\" t=\"s\">"), std::string::npos) << sheet;  // a string, never a formula
  EXPECT_EQ(sheet.find("<f>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<c r=\"B2\"><v>-12</v></c>"), std::string::npos) << sheet;
}

TEST_F(ExportTest, TheColumnListChoosesAndOrdersTheColumns) {
  // Puts FEBRERO before CONCATENADO and leaves ENERO out.
  parameters_[0] = "3,1,";
  std::string text = contents(exported("ASCII"));
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "FEBRERO;CONCATENADO");
  // The second row has no FEBRERO, so its line starts with the separator.
  EXPECT_NE(text.find("\r\n;IVA\r\n"), std::string::npos) << text;
}

TEST_F(ExportTest, TheWindowExportsTheFormatChosenAndASecondExportReplacesTheFile) {
  TestDisplay ui;
  std::filesystem::path victim = folder_ / "victim";
  { std::ofstream(victim) << "keep"; }
  // The link stands where the workbook goes. Writing through it would change the file it points
  // to, so the export has to replace the link itself.
  std::filesystem::create_symlink(victim, path_ + ".xlsx");
  // The first round replaces the link, the second the ordinary workbook left by the first.
  for (int round = 1; round <= 2; ++round) {
    auto run = ui.start([&] { WINEXPEXCEL(columns_, rows_, parameters_, 0, "Summary", 0, 1, path_); });
    auto w = ui.waitWindow("Exportacion de Datos");
    EXPECT_EQ(w.column("?Formato", 1), (std::vector<std::string>{"HTML", "EXCEL", "WORD", "ASCII", "XML"}));
    w.chooseRow("?Formato", 2);
    w.press("?OK");
    auto box = ui.waitMessage();
    EXPECT_NE(box.text().find(path_ + ".xlsx"), std::string::npos) << box.text();
    box.answer(MessageButton::Ok);
    run.join();
    EXPECT_FALSE(std::filesystem::is_symlink(path_ + ".xlsx"));
    EXPECT_NE(output("unzip -p '" + path_ + ".xlsx' xl/sharedStrings.xml").find("CONCATENADO"), std::string::npos);
  }
  EXPECT_EQ(contents(victim), "keep");
}

TEST_F(ExportTest, AnUnwritableFolderIsToldAndNothingIsClaimed) {
  TestDisplay ui;
  std::string missing = (folder_ / "no-such-folder" / "Qt1cv_RptCNVZ").string();
  auto run = ui.start([&] { WINEXPEXCEL(columns_, rows_, parameters_, 0, "Summary", 0, 1, missing); });
  auto w = ui.waitWindow("Exportacion de Datos");
  w.chooseRow("?Formato", 1);
  w.press("?OK");
  auto box = ui.waitMessage();
  EXPECT_EQ(box.icon(), Icon::Stop);
  box.answer(MessageButton::Ok);
  // After a failed export the window stays open, so it has to be cancelled for the run to end;
  // after a successful one it closes by itself.
  w.press("?Cancel");
  run.join();
}

}  // namespace
}  // namespace qt1cv
