/*
 * Gives a report test its data and stands in for the dialogs and outputs a report uses. SetUp
 * installs lambdas that answer from the test's fields and record what they receive; TearDown puts
 * the earlier services back, so a derived fixture that overrides either must call it. Reports run
 * on threads started through ui, so the lambdas lock answering_ before they touch those fields,
 * and a test reads the records once the run is joined.
 */
#include "module/reports/report_fixture.h"

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/data/database.h"
#include "runtime/report/printer.h"
#include "runtime/ui/globals.h"

namespace qt1cv {

void ReportTest::SetUp() {
  QuoteTest::SetUp();
  setVariable("Rpt:Logo", "");
  GLO.EMPRESA = "Empresa de Prueba";
  GLO.USUARIO = "ADMINISTRADOR";
  ReportServices s;
  s.chooseDevice = [this] {
    std::lock_guard lock(answering_);
    if (cancelDevice) {
      GlobalRequest = RequestCancelled;
      return;
    }
    // Each run takes the front entry and destination keeps it, so with {"Disco", "Pantalla"} a
    // third run gets "Pantalla" again.
    if (!destinations.empty()) {
      destination = destinations.front();
      destinations.erase(destinations.begin());
    }
    KRF.DESTINO = destination;
    KRF.TMPFILE = tmpFile;
    KRF.NCOPIAS = 2;
    KRF.GENPRINT = "ARCHIVO-PDF";
  };
  s.preview = [this](const ReportPages& pages, const std::vector<PreviewCommand>& commands, bool maximised) {
    std::lock_guard lock(answering_);
    previewed.push_back(pages);
    previewMaximised.push_back(maximised);
    if (previewAnswer == PreviewOutcome::Printed) {  // the user prints with the thread's printer
      // Read while the report is still running, because the report puts the thread's printer back
      // when it ends.
      const ReportPrinter& p = reportPrinter();
      printed.push_back({p.device, p.copies, p.printFile});
      std::string error;
      if (!p.printFile.empty()) {
        EXPECT_TRUE(printReportToFile(pages, p.printFile, error)) << error;
      }
    }
    for (const PreviewCommand& c : commands) {
      previewCommands.push_back(c.text);
      // The lock is still held here; the mutex is recursive, so a command that reaches the
      // spreadsheet or mail lambda on this thread can take it again.
      if (exportFromPreview) c.run();
    }
    return previewAnswer;
  };
  s.mail = [this](const std::string& index) {
    std::lock_guard lock(answering_);
    mailed.push_back(index);
  };
  s.spreadsheet = [this](const SpreadsheetExport& e) {
    std::lock_guard lock(answering_);
    exported.push_back(e);
  };
  s.laidOut = [this](const PageModel& m) {
    std::lock_guard lock(answering_);
    laidOut.push_back(m);
  };
  previous_ = setReportServices(std::move(s));
}

void ReportTest::TearDown() {
  // The installed lambdas hold this fixture's address, so they must be replaced before it is
  // destroyed.
  setReportServices(previous_);
  for (FileManager* f : {&Access.CPT, &Access.AGC})
    while (f->isOpen()) f->close();
  KRF.DESTINO = "";
  KRF.TMPFILE = "";
  QuoteTest::TearDown();
}

void ReportTest::addBudgetLine(const BudgetLine& l) {
  // Counts on through the whole process, so each line gets its own CNSPTOM: T1, T2, T3.
  static long number = 0;
  if (!Access.PTOM.isOpen()) Access.PTOM.open();
  PTOM.clear();
  PTOM.PRESUPUESTO = l.budget;
  PTOM.CNSPTOM = "T" + std::to_string(++number);
  PTOM.CONVENIO = l.agreement;
  PTOM.TP_ITEM = l.itemType;
  PTOM.CODIGO = l.itemCode;
  PTOM.TP_NOVEDAD = l.kind;
  PTOM.ANO = "2024";
  PTOM.MES = l.month;
  PTOM.PRD = "01";
  PTOM.VALOR = l.value;
  PTOM.TIPO = l.clase;
  PTOM.PORCENTAJE = l.percentage;
  PTOM.CNSEMPZ = l.item;
  PTOM.CONCEPTO = l.conceptCode;
  ASSERT_EQ(Access.PTOM.insert(), Level::Benign);
}

void ReportTest::addConcept(const std::string& code, const std::string& description) {
  if (!Access.CPT.isOpen()) Access.CPT.open();
  CPT.clear();
  CPT.CONCEPTO = code;
  CPT.DESCRIPCION = description;
  ASSERT_EQ(Access.CPT.insert(), Level::Benign);
}

void ReportTest::runToEnd(void (*report)()) { ui.start([report] { report(); }).join(); }

void ReportTest::expectStopWithoutPrinting(FileManager& file, void (*report)()) {
  if (!file.isOpen()) file.open();
  file.close();
  Connection& db = Database::connection();
  // The table keeps its name but not its columns, so the report's read fails instead of just
  // finding no rows.
  db.execute("DROP TABLE " + file.prefix());
  db.execute("CREATE TABLE " + file.prefix() + " (ROWID_ INTEGER)");
  auto run = ui.start([report] { report(); });
  // The report waits for this answer, so joining before the box is answered would never return.
  auto box = ui.waitMessage();
  EXPECT_EQ(box.icon(), Icon::Stop);
  box.answer(MessageButton::Ignore);
  run.join();
  EXPECT_TRUE(laidOut.empty());
  EXPECT_TRUE(previewed.empty());
}

std::vector<std::string> ReportTest::texts(const Page& page) {
  std::vector<std::string> out;
  for (const PageText& t : page.texts) out.push_back(t.text);
  return out;
}

std::vector<std::string> ReportTest::allTexts() const {
  std::vector<std::string> out;
  for (const PageModel& m : laidOut)
    for (const Page& p : m.pages)
      for (const PageText& t : p.texts) out.push_back(t.text);
  return out;
}

std::string ReportTest::pdfText(const std::string& file) {
  std::array<char, 4096> buffer{};
  std::string out;
  // A pipe that does not open gives an empty text, and pclose is then not called.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("pdftotext -layout '" + file + "' -").c_str(), "r"), pclose);
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

}  // namespace qt1cv
