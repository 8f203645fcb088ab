// The quote reports' tests: the quote fixture's data, budget lines written directly, the
// 'Rpt:Logo' row, and the framework's device dialog, preview, mail and export answered by the
// test, which keeps what each received.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "module/quotes/quote_fixture.h"
#include "module/reports/report_output.h"
#include "runtime/data/file_manager.h"

namespace qt1cv {

struct BudgetLine {
  std::string budget, agreement, itemType, itemCode, kind, month;
  double value = 0;
  std::string clase = {};
  double percentage = 0;
  long item = 0;  // CNSEMPZ
  std::string conceptCode = {};
};

class ReportTest : public QuoteTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void addBudgetLine(const BudgetLine& line);
  static void addConcept(const std::string& code, const std::string& description);
  // Runs `report` to its end on a thread of its own.
  void runToEnd(void (*report)());
  // `file`'s table loses its columns; `report` shows the stop dialog, which the test answers to
  // go on, and prints nothing.
  void expectStopWithoutPrinting(FileManager& file, void (*report)());

  // What the device dialog chooses.
  std::string destination = "Pantalla";
  std::vector<std::string> destinations;  // when given, one per report run, in order
  bool cancelDevice = false;
  std::string tmpFile;  // KRF:TMPFILE; blank: a private name of the test
  PreviewOutcome previewAnswer = PreviewOutcome::Closed;
  bool exportFromPreview = false;

  // What the run left.
  // The answers above are given on each report's own thread; two reports may run at once.
  std::recursive_mutex answering_;
  std::vector<PageModel> laidOut;
  std::vector<ReportPages> previewed;
  std::vector<bool> previewMaximised;  // the flag each preview was given
  std::vector<std::string> previewCommands;
  std::vector<std::string> mailed;
  std::vector<SpreadsheetExport> exported;
  struct Printed {
    std::string printer;
    int copies = 0;
    std::string printFile;
  };
  std::vector<Printed> printed;

  // The texts of a page, in the order printed.
  static std::vector<std::string> texts(const Page& page);
  // The texts of every page, one after the other.
  std::vector<std::string> allTexts() const;
  // pdftotext of a file.
  static std::string pdfText(const std::string& file);

 private:
  ReportServices previous_;
};

}  // namespace qt1cv
