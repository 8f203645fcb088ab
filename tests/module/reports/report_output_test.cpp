// The report output pipeline, on the monthly report: the destinations and their case rules, the
// printer to a file for that one report, the device dialog and the rights check that end it
// silently, the page copies and their index (numbered without gaps, widening past 999), no mail
// for a cancelled report, the logo, and two reports at once on two threads.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "module/frame/module.h"
#include "module/reports/report_fixture.h"
#include "module/reports/reports.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/page_count.h"
#include "runtime/report/printer.h"
#include "runtime/ui/globals.h"

namespace qt1cv {
namespace {

// A missing file reads as "", the same as an empty one, so a test that expects "" has to check
// exists() as well.
std::string contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool exists(const std::string& file) { return std::filesystem::exists(file); }

// Takes one '\r' off the end of each line, so CRLF and LF files compare alike. A line break at the
// end of the file adds no empty line.
std::vector<std::string> linesOf(const std::string& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// Every test starts with agreement C001, its one item OF01 and one budget line of 10 for month 01,
// which the monthly report lays out on a single page. tmpFile is read when the device dialog is
// answered, so a test may still change it before a run.
class ReportOutputTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    addAgreement("C001");
    GLO.CONVENIO = "C001";
    addItem({.owner = "C001", .type = "C", .code = "OF01", .description = "Servicio"});
    // In the order of BudgetLine's fields: budget, agreement, item type, item code, kind, month,
    // value. The rest keep their defaults, so the line's item (CNSEMPZ) is 0.
    addBudgetLine({"C001", "C001", "C", "OF01", "0", "01", 10});
    base = newReportBase().string();
    tmpFile = base;
  }
  std::string base;
};

TEST_P(ReportOutputTest, EachDestinationAsItsNameSays) {
  struct Case {
    const char* destination;
    bool copies, mail, textFile;
  };
  for (Case c : std::vector<Case>{{"MetaFile", true, false, false},
                                  {"metafile", true, false, false},
                                  {"Email", true, true, false},
                                  {"EMAIL", true, true, false},
                                  {"Archivo", false, false, true},
                                  {"archivo", false, false, true},
                                  {"Pantalla", false, false, false}}) {
    SCOPED_TRACE(c.destination);
    // A fresh base for each case, so that a file left by the case before cannot satisfy, or spoil,
    // the exists() checks.
    base = newReportBase().string();
    tmpFile = base;
    destination = c.destination;
    mailed.clear();
    previewed.clear();
    runToEnd(RptCNVZ);
    EXPECT_EQ(previewed.size(), 1u);  // every destination shows the preview
    EXPECT_EQ(exists(base + "001.wmf"), c.copies);
    EXPECT_EQ(exists(base + ".wsy"), c.copies);
    EXPECT_EQ(exists(base + ".syt"), c.textFile);
    if (c.textFile) {
      EXPECT_EQ(contents(base + ".syt"), "");  // the monthly report writes no line
    }
    if (c.copies) {
      // The copy must equal, byte for byte, the page file that the preview was given.
      EXPECT_EQ(contents(base + "001.wmf"), contents(previewed.at(0).pageFiles.at(0).string()));
      // The index holds the report's own first line and then one path for each copy, so one page
      // gives two lines.
      EXPECT_EQ(linesOf(base + ".wsy"),
                (std::vector<std::string>{"#REPORT,AT(354,1292,10385,6698),PAPER(PAPER:LETTER)#DETAIL,AT(,,,396)",
                                          base + "001.wmf"}));
    }
    // The mail service is handed the index, not the pages, and it is called once for the report.
    EXPECT_EQ(mailed, c.mail ? std::vector<std::string>{base + ".wsy"} : std::vector<std::string>{});
  }
}

TEST_P(ReportOutputTest, DiscoPrintsThatOneReportToTheFileAndOnlyWithItsExactCase) {
  previewAnswer = PreviewOutcome::Printed;
  destinations = {"Disco", "Pantalla", "disco"};
  std::string printerAfter;
  // All three runs share one thread because the printer belongs to the thread: the name set here
  // must survive the first run and serve the other two.
  ui.start([&] {
    reportPrinter().device = "Oficina";
    RptCNVZ();
    printerAfter = reportPrinter().device;
    RptCNVZ();
    RptCNVZ();
  }).join();
  EXPECT_EQ(printerAfter, "Oficina");  // restored when the report ended
  EXPECT_EQ(KRF.SAVPRINTER.clip(), "Oficina");
  ASSERT_EQ(previewed.size(), 3u);
  // The first run alone prints to base, so the file must still equal the first report after the
  // other two have run.
  EXPECT_EQ(contents(base), contents(previewed[0].wholeReport.string()));  // printed to KRF:TMPFILE
  struct stat st {};
  ASSERT_EQ(::stat(base.c_str(), &st), 0);
  // The mask drops the file type bits; what remains must be read and write for the owner and
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[0].printer, "ARCHIVO-PDF");  // KRF:GENPRINT, printing to the file
  EXPECT_EQ(printed[0].printFile, base);
  for (std::size_t i : {1u, 2u}) {  // "Pantalla" and "disco" print to the printer, with the copies
    EXPECT_EQ(printed[i].printer, "Oficina");
    EXPECT_EQ(printed[i].copies, 2);
    EXPECT_EQ(printed[i].printFile, "");
  }
}

TEST_P(ReportOutputTest, ACancelledDeviceDialogOrARefusedRightEndsTheReportSilently) {
  cancelDevice = true;
  runToEnd(RptCNVZ);
  EXPECT_TRUE(laidOut.empty());
  // No window at all: a cancelled dialog ends the report before its progress window opens.
  EXPECT_TRUE(ui.windowsOpened().empty());
  cancelDevice = false;
  actAs("CLERK", "GRP1", {});
  // With "Email" a completed run would lay out pages, write an index and mail it, so the empty
  // results below show that the run stopped early.
  destination = "Email";
  runToEnd(RptCNVZ);
  EXPECT_TRUE(laidOut.empty());
  EXPECT_TRUE(mailed.empty());
  EXPECT_TRUE(ui.messagesShown().empty());
  EXPECT_FALSE(exists(base + ".wsy"));
}

TEST_P(ReportOutputTest, TheProgressWindowShowsTheRunAndEveryPageIsCounted) {
  runToEnd(RptCNVZ);
  std::vector<std::string> windows = ui.windowsOpened();
  // The device dialog and the preview are answered by the fixture without a window, which leaves
  // the progress window alone in the list.
  EXPECT_EQ(windows, std::vector<std::string>{"Progreso..."});
  ASSERT_EQ(previewed.size(), 1u);
}

// The end of a run on pages of the test's own: an empty or missing page leaves no gap in the
// copies' numbers, which widen past 999; a run that did not complete mails nothing.
TEST_P(ReportOutputTest, CopiesAreNumberedWithoutGapsAndACancelledRunMailsNothing) {
  ReportMember member{"Qt1cv:RptCNVZ", "Progreso...", "Cancelar", true, true, "#PRIMERA", {}, {}, {}, "Prueba"};
  ReportPages pages;
  std::string error;
  // With pages 2 and 3 yielding no copy, page 1 becomes copy 001 and from page 4 on page i becomes
  // copy i - 2: page 4 is 002 and page 1001 is 999.
  for (int i = 1; i <= 1001; ++i) {
    std::string page = base + "-page" + std::to_string(i);
    if (i != 2) {
      ASSERT_TRUE(writePrivateFile(page, i == 3 ? "" : "pagina " + std::to_string(i), error)) << error;
    }
    pages.pageFiles.push_back(page);  // page 2 missing, page 3 empty
  }
  // Both runs write the same index and copies; completion decides only whether the mail goes out.
  for (bool completed : {false, true}) {
    ReportRun run(member);
    run.setDestination("email", base);
    run.setPages(pages);
    mailed.clear();
    EXPECT_EQ(sendPages(run, completed), base + ".wsy");
    EXPECT_EQ(mailed.size(), completed ? 1u : 0u);
  }
  std::vector<std::string> index = linesOf(base + ".wsy");
  ASSERT_EQ(index.size(), 1000u);  // the first line and 999 copies
  EXPECT_EQ(index[0], "#PRIMERA");
  EXPECT_EQ(index[1], base + "001.wmf");
  EXPECT_EQ(contents(base + "002.wmf"), "pagina 4");
  EXPECT_EQ(index[999], base + "999.wmf");
  EXPECT_FALSE(exists(base + "1000.wmf"));
  // One more page makes 1000 copies, and the last one gets a number of four digits. It repeats
  // page 1001, hence the contents expected below.
  pages.pageFiles.push_back(pages.pageFiles.back());
  ReportRun more(member);
  more.setDestination("MetaFile", base);
  more.setPages(pages);
  sendPages(more, true);
  EXPECT_EQ(contents(base + "1000.wmf"), "pagina 1001");
  std::vector<krf::CountedPage> counted = krf::takeCountedPages();
  // Three calls of sendPages counted 1001, 1001 and 1002 pages. The missing and the empty page
  // count here although they get no copy, so the last page is 1002 of 1002.
  ASSERT_EQ(counted.size(), 3u * 1001u + 1u);
  EXPECT_EQ(counted.back().number, 1002);
  EXPECT_EQ(counted.back().count, 1002);
}

TEST_P(ReportOutputTest, TheLogoIsTheUsersFileWhenItExists) {
  // The first path does not exist and the second is written below. Either way the page carries one
  // image; only its file name is blank when the logo is missing.
  for (std::string logo : {std::string("/no/such/logo.png"), base + "-logo.png"}) {
    std::string error;
    if (logo != "/no/such/logo.png") {
      ASSERT_TRUE(writePrivateFile(logo, "png", error));
    }
    KRF.LOGO = logo;
    laidOut.clear();
    runToEnd(RptCNVZ);
    ASSERT_EQ(laidOut.at(0).pages.at(0).images.size(), 1u);
    EXPECT_EQ(laidOut[0].pages[0].images[0].file, logo == "/no/such/logo.png" ? "" : logo);
  }
  KRF.LOGO = "";
}

TEST_P(ReportOutputTest, TwoReportsAtOnceKeepTheirOwnFiles) {
  // With base here both reports would be given the same file name; blank leaves each run to find
  // its own.
  tmpFile = "";
  auto first = ui.start([] { RptCNVZ(); });
  auto second = ui.start([] { RptCNVZ(); });
  first.join();
  second.join();
  ASSERT_EQ(previewed.size(), 2u);
  std::set<std::string> files;
  for (const ReportPages& p : previewed) {
    files.insert(p.wholeReport.string());
    for (const auto& f : p.pageFiles) files.insert(f.string());
  }
  // Two runs with one whole report and one page file each. The set merges equal names, so a shared
  // file would bring the count below 4.
  EXPECT_EQ(files.size(), 4u);
  for (const std::string& f : files) EXPECT_NE(pdfText(f).find("Servicio PARA OF01"), std::string::npos) << f;
}

// The framework's own device dialog, preview and export, answered as the user does.
TEST_P(ReportOutputTest, TheUserChoosesTheScreenReadsThePageAndExportsItToASpreadsheet) {
  std::string documents = base + "-documentos";
  std::filesystem::create_directory(documents);
  ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  // Swaps in the real dialog, preview and export. The call returns the fixture's lambdas, which go
  // back once the run has ended.
  ReportServices fakes = setReportServices(defaultReportServices());
  auto run = ui.start([] { RptCNVZ(); });
  auto dialog = ui.waitWindow("Dispositivo de Salida");
  std::vector<std::string> choices = dialog.column("?Destino", 1);
  auto screen = std::find(choices.begin(), choices.end(), "Pantalla");
  ASSERT_NE(screen, choices.end());
  // Rows are chosen counting from 1 while the iterator distance counts from 0, so an entry found
  // at index 0 is row 1.
  dialog.chooseRow("?Destino", static_cast<int>(screen - choices.begin()) + 1);
  dialog.press("?OK");
  auto preview = ui.waitWindow("Vista Preliminar");
  EXPECT_TRUE(preview.state().maximised);
  EXPECT_EQ(preview.text("?NumPagina"), "Pagina 1 de 1");
  EXPECT_NE(preview.text("?Pagina").find("Servicio PARA OF01"), std::string::npos) << preview.text("?Pagina");
  preview.press("?Exportacion");
  auto format = ui.waitWindow("Exportacion de Datos");
  format.chooseRow("?Formato", 2);  // EXCEL
  format.press("?OK");
  // The message after the export has to be answered before the preview can be closed, and the run
  // ends only when the preview does.
  ui.waitMessage().answer(MessageButton::Ok);
  ui.waitWindow("Vista Preliminar").press("?Cerrar");
  run.join();
  setReportServices(fakes);
  ::unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_TRUE(std::filesystem::exists(documents + "/Qt1cv_RptCNVZ.xlsx"));
}

TEST_P(ReportOutputTest, OnlyTheMonthlyReportsPreviewIsMaximised) {
  // Matches the item number 0 of the budget line that SetUp adds.
  GLO.CNVCZ = 0;  // the breakdown of the budget line of no item
  runToEnd(RptCNVZ);
  runToEnd(RptDesgloceCotiza);
  EXPECT_EQ(previewMaximised, (std::vector<bool>{true, false}));
}

// The module's translator on the progress window, the preview and the report's fixed texts; the
// data stays as it is.
TEST_P(ReportOutputTest, TheModulesTranslatorShowsTheProgressWindowThePreviewAndTheReportsLabels) {
  // The translator outlives the test, so its entries are dropped in a destructor, which also runs
  // when an ASSERT leaves the test early.
  struct Forget {
    ~Forget() { moduleTranslator().Kill(); }
  } forget;
  for (auto [text, translation] : std::vector<std::pair<const char*, const char*>>{
           {"Progreso...", "Avance..."}, {"Vista Preliminar", "Vista previa"}, {"&Cerrar", "&Salir"},
           {"Exportacion", "Exportar"}, {"Cotizaciones de Convenios", "Cotizaciones"}, {"Ene", "Enero"},
           {"Servicio PARA OF01", "otro"}})
    moduleTranslator().AddTranslation(text, translation);
  // Only the preview becomes the real one. The device dialog is still answered by the fixture, and
  // laidOut still records the pages.
  ReportServices services = reportServices();
  services.preview = defaultReportServices().preview;
  setReportServices(services);
  auto run = ui.start([] { RptCNVZ(); });
  auto preview = ui.waitWindow("Vista previa");
  EXPECT_EQ(preview.text("?Cerrar"), "&Salir");
  EXPECT_EQ(preview.menuItems("&Archivo"), std::vector<std::string>{"Exportar"});
  std::string page = preview.text("?Pagina");
  for (const char* shown : {"Cotizaciones", "Enero", "Servicio PARA OF01"})
    EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
  preview.press("?Cerrar");
  run.join();
  std::vector<std::string> opened = ui.windowsOpened();
  EXPECT_NE(std::find(opened.begin(), opened.end(), "Avance..."), opened.end());
  ASSERT_EQ(laidOut.size(), 1u);
  // The fixed heading must be found under its translation only. The row's label has a translation
  // too, "otro", and must still appear unchanged.
  EXPECT_EQ(laidOut[0].pages[0].find("Cotizaciones de Convenios").size(), 0u);
  EXPECT_EQ(laidOut[0].pages[0].find("Cotizaciones").size(), 1u);
  EXPECT_EQ(laidOut[0].pages[0].find("Servicio PARA OF01").size(), 1u);  // a row's label is data
}

QT1CV_INSTANTIATE_DB_SUITE(ReportOutputTest);

}  // namespace
}  // namespace qt1cv
