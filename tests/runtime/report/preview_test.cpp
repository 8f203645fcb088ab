// The report preview as the user works it on the test display: reading the pages, moving
// through them, printing to a file or a printer, closing, and the report's own commands.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>

#include "runtime/report/private_files.h"
#include "runtime/report/output.h"
#include "runtime/ui/test_display.h"
#include "support/simple_pdf.h"

namespace qt1cv {
namespace {

using testing::writePdfSet;

// Plays the user against a running preview: showPreview runs on a procedure thread started by the
// TestDisplay, while the test thread presses buttons and reads the window through a driver. SetUp
// writes a three-page PDF set into a folder of its own and describes it in pages_, which the
// preview reads. The result comes back in outcome_, written by the procedure thread, so a test
// must end the preview and join the run before looking at it. Printing is also tested without a
// window, by calling printReport and printReportToFile directly.
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The new base name is used as a directory here, so print targets and links made by the tests
    // are removed with it in TearDown.
    folder_ = newReportBase();
    std::filesystem::create_directory(folder_);
    auto set = writePdfSet(folder_, {{"Cotizaciones de Convenios", "Primera hoja"},
                                     {"Segunda hoja", "Total general"},
                                     {"Tercera hoja"}});
    pages_ = {set.pages, set.whole, "Cotizaciones de Convenios"};
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs the preview on a procedure thread; the outcome is there once the run joined.
  TestDisplay::Run start(std::vector<PreviewCommand> commands = {}) {
    // The commands are captured by copy because this function's parameter is gone once it returns,
    // while the procedure thread may still be using them.
    return ui_.start([this, commands] { outcome_ = showPreview(pages_, commands); });
  }

  TestDisplay ui_;
  std::filesystem::path folder_;
  ReportPages pages_;
  // Empty until showPreview returns, so a run that never got that far equals no outcome.
  std::optional<PreviewOutcome> outcome_;
};

TEST_F(PreviewTest, ShowsEachPageAndMovesThroughThem) {
  auto run = start();
  auto w = ui_.waitWindow("Vista Preliminar");
  EXPECT_EQ(w.text("?NumPagina"), "Pagina 1 de 3");
  EXPECT_NE(w.text("?Pagina").find("Primera hoja"), std::string::npos) << w.text("?Pagina");
  // The label counts pages from 1, pageFiles from 0.
  EXPECT_EQ(w.state().find("?Pagina")->file, pages_.pageFiles[0].string());
  EXPECT_TRUE(w.disabled("?Anterior"));
  w.press("?Siguiente");
  EXPECT_NE(w.text("?Pagina").find("Total general"), std::string::npos) << w.text("?Pagina");
  EXPECT_EQ(w.state().find("?Pagina")->file, pages_.pageFiles[1].string());
  w.press("?Ultima");
  EXPECT_EQ(w.text("?NumPagina"), "Pagina 3 de 3");
  EXPECT_NE(w.text("?Pagina").find("Tercera hoja"), std::string::npos);
  EXPECT_TRUE(w.disabled("?Siguiente"));
  w.press("?Primera");
  EXPECT_EQ(w.text("?NumPagina"), "Pagina 1 de 3");
  // One step in shows 125% and two steps out from there show 75%, so the steps are of 25 around
  // 100%. The page control's value carries the same number.
  w.press("?Acercar");
  EXPECT_EQ(w.text("?Zoom"), "125%");
  EXPECT_EQ(w.value("?Pagina"), 125);
  w.press("?Alejar");
  w.press("?Alejar");
  EXPECT_EQ(w.text("?Zoom"), "75%");
  w.press("?Cerrar");
  run.join();
  EXPECT_EQ(outcome_, PreviewOutcome::Closed);
}

TEST_F(PreviewTest, CloseBoxCancelsWithoutPrinting) {
  auto run = start();
  // The close box gives Cancelled, where the ?Cerrar button gives Closed.
  ui_.waitWindow("Vista Preliminar").close();
  run.join();
  EXPECT_EQ(outcome_, PreviewOutcome::Cancelled);
  EXPECT_TRUE(ui_.printsOffered().empty());
}

TEST_F(PreviewTest, PrintingToAFileWritesTheWholeReportPrivately) {
  std::filesystem::path target = folder_ / "salida";
  auto run = ui_.start([&] {
    PrinterRestore restore;
    // Set before showPreview runs, so the print dialog is offered this printer, these copies and
    // this file.
    reportPrinter() = {"GENPRINT", 3, target.string()};
    outcome_ = showPreview(pages_);
  });
  ui_.waitWindow("Vista Preliminar").press("?Imprimir");
  // No ?Cerrar is pressed: a successful print ends the preview by itself, otherwise this join
  // would not return.
  run.join();
  EXPECT_EQ(outcome_, PreviewOutcome::Printed);
  ASSERT_EQ(ui_.printsOffered().size(), 1u);
  PrintRequest offered = ui_.printsOffered()[0];
  EXPECT_EQ(offered.printer, "GENPRINT");
  EXPECT_EQ(offered.copies, 3);
  EXPECT_EQ(offered.outputFile, target.string());
  // Three copies were asked for, but the file holds the report once, byte for byte.
  EXPECT_EQ(contents(target), contents(pages_.wholeReport));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Printing again replaces the file.
  std::filesystem::remove(pages_.wholeReport);
  // copy_file refuses an existing destination, hence the removal above. The third page's file
  // serves as different content, so a target left from the first print would show.
  std::filesystem::copy_file(pages_.pageFiles[2], pages_.wholeReport);
  std::string error;
  ASSERT_TRUE(printReportToFile(pages_, target, error)) << error;
  EXPECT_EQ(contents(target), contents(pages_.pageFiles[2]));
}

TEST_F(PreviewTest, ACancelledPrintDialogOrAFailedPrintLeavesThePreviewOpen) {
  // A default PrintChoice stands for a dialog the user cancelled.
  ui_.setPrintDialog([](const PrintRequest&) { return PrintChoice{}; });
  auto run = start();
  auto w = ui_.waitWindow("Vista Preliminar");
  w.press("?Imprimir");
  EXPECT_TRUE(w.isOpen());
  // A printer that does not exist (or no print service at all) is told, never taken as printed.
  ui_.setPrintDialog([](const PrintRequest&) { return PrintChoice{true, "QT1CV-NO-EXISTE", "", 1}; });
  w.press("?Imprimir");
  // The failure is told in a message box that has to be answered before the preview can be worked
  // again.
  auto box = ui_.waitMessage();
  EXPECT_EQ(box.icon(), Icon::Stop);
  EXPECT_NE(box.text().find("QT1CV-NO-EXISTE"), std::string::npos) << box.text();
  box.answer(MessageButton::Ok);
  EXPECT_TRUE(w.isOpen());
  w.press("?Cerrar");
  run.join();
  EXPECT_EQ(outcome_, PreviewOutcome::Closed);
}

TEST_F(PreviewTest, TheReportsOwnCommandRunsWhileThePreviewStaysOpen) {
  // Atomic because the command runs on the procedure thread while the test thread reads the count.
  std::atomic<int> exported{0};
  auto run = start({{"Exportacion", [&] { ++exported; }}});
  auto w = ui_.waitWindow("Vista Preliminar");
  EXPECT_EQ(w.menuItems("&Archivo"), std::vector<std::string>{"Exportacion"});
  w.menu("&Archivo", "Exportacion");
  w.press("?Exportacion");
  // One command is offered both as a menu item and as a button; each was used once.
  EXPECT_EQ(exported, 2);
  EXPECT_TRUE(w.isOpen());
  w.press("?Cerrar");
  run.join();
}

TEST_F(PreviewTest, AReportWithoutPagesCannotBePrinted) {
  // Replaced before the run starts, so the preview's thread sees the empty report from the
  // beginning.
  pages_ = {{}, {}, "Vacio"};
  auto run = start();
  auto w = ui_.waitWindow("Vista Preliminar");
  EXPECT_EQ(w.text("?NumPagina"), "Sin paginas");
  EXPECT_TRUE(w.disabled("?Imprimir"));
  w.press("?Cerrar");
  run.join();
  std::string error;
  // Printing has to refuse by itself as well, with a reason, and not rely on the disabled button.
  EXPECT_FALSE(printReport(pages_, "", 1, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(PreviewTest, PrintingToAFileNeverWritesThroughALink) {
  std::filesystem::path victim = folder_ / "victim", link = folder_ / "salida";
  { std::ofstream(victim) << "keep"; }
  std::filesystem::create_symlink(victim, link);
  std::string error;
  ASSERT_TRUE(printReportToFile(pages_, link, error)) << error;
  EXPECT_EQ(contents(victim), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  // contents would read through a link, so this comparison speaks for the file at this path only
  // because the check above found no link there.
  EXPECT_EQ(contents(link), contents(pages_.wholeReport));
}

}  // namespace
}  // namespace qt1cv
