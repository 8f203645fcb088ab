/*
 * Gives the quote tests a private data folder, helpers that store the rows the engines read, and
 * ways to run an engine and read back the lines it wrote. The helpers fill the same global record
 * buffers that the windows use, so each clears its buffer first and leaves the stored row in it.
 * An engine run goes through TestDisplay on its own and has to be joined before its lines are
 * counted. Lines come back sorted, which lets a test compare them with a list put together by
 * linesOf and joined.
 */
#include "module/quotes/quote_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>

#include "module/frame/run_log.h"
#include "module/quotes/quotes.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/shell/shell.h"
#include "runtime/core/date.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

// Found by GoogleTest through the namespace of Line, so that a failed comparison of budgets prints
// readable lines instead of raw bytes.
void PrintTo(const Line& l, std::ostream* os) {
  *os << "{" << l.kind << " " << l.conceptCode << " " << l.period << " " << l.value << " '" << l.clase << "' "
      << l.percentage << "}";
}

void QuoteTest::SetUp() {
  // The run log is one file per data folder: this process keeps its own, away from the tests
  // that run beside it.
  static const std::string folder = [] {
    // The process number keeps test programs running side by side apart. The static initialiser
    // runs once, so all tests of one process share the folder and its log.
    std::string f = "/tmp/qt1cv-quotes-" + std::to_string(::getpid());
    ::mkdir(f.c_str(), 0700);
    return f;
  }();
  ::setenv("QT1CV_DATA_DIR", folder.c_str(), 1);  // each test's environment starts as the program's
  // Called after the variable is set, so that whatever the base prepares already sees this folder.
  ModuleTest::SetUp();
  // Stands in for the desktop: a document that is to be opened counts as opened, and no viewer
  // starts.
  setDocumentOpener([](const std::string&) { return kShellOpened; });
  // The company under which addCompanyMonths stores its calendar, so it has to be set before that
  // call.
  GLO.CIAUSR = "01";
}

// Removes the document opener, then closes the files the helpers and engines use, repeating until
// isOpen() is false, before the base winds up.
void QuoteTest::TearDown() {
  setDocumentOpener({});
  for (FileManager* f : {&Access.CNV, &Access.CNVZ, &Access.CAD, &Access.CPV, &Access.CPC, &Access.CCOV, &Access.PTOM,
                         &Access.VSV, &Access.CNVT, &Access.CVRV, &Access.VSY})
    while (f->isOpen()) f->close();
  ModuleTest::TearDown();
}

// Makes the helpers callable in any order without opening a file a second time.
static void opened(FileManager& f) {
  if (!f.isOpen()) f.open();
}

long QuoteTest::makeDateOf(int month, int d) { return makeDate(month, d, 2024); }

void QuoteTest::addAgreement(const std::string& code, const std::string& state, long from) {
  opened(Access.CNV);
  CNV.clear();
  CNV.CONVENIO = code;
  CNV.DESCRIPCION = "Convenio " + code;
  CNV.ESTADO = state;
  CNV.FECHA_INI = from;
  CNV.FECHA_FIN = openEndDate();
  ASSERT_EQ(Access.CNV.insert(), Level::Benign);
}

// The contract refers to its agreement through NIT; the windows follow that column from a contract
// to its agreement.
void QuoteTest::addContract(const std::string& number, const std::string& agreement, long from, long to) {
  opened(Access.CNVT);
  CNVT.clear();
  CNVT.NROCONTRATO = number;
  CNVT.NIT = agreement;
  CNVT.DESCRIPCION = "Contrato " + number;
  CNVT.FECHA_INI_DATE = from;
  CNVT.FECHA_FIN_DATE = to;
  ASSERT_EQ(Access.CNVT.insert(), Level::Benign);
}

// Uses EXPECT for the insert because ASSERT returns without a value and this function has to
// return one.
long QuoteTest::addItem(const ItemRow& item) {
  opened(Access.CNVZ);
  CNVZ.clear();
  CNVZ.CONVENIO = item.owner;
  CNVZ.TIPOCTZ = item.type;
  CNVZ.CODIGOTIPO = item.code;
  CNVZ.VALORTIPO = item.quantity;
  CNVZ.TARIFA = item.rate;
  CNVZ.DESCRIPCION = item.description;
  CNVZ.OBSERVACIONES = item.observations;
  // A zero date means the edge of 2024: 1 January for the start, 31 December for the end.
  CNVZ.FECHA_INI_DATE = item.from ? item.from : day(1, 1);
  CNVZ.FECHA_FIN_DATE = item.to ? item.to : day(12, 31);
  CNVZ.CPTCONVENIO = item.conceptCode;
  CNVZ.AGRUPACIONTIPO = item.grouping;
  // A negative percentage switches the surcharge off: -1 gives indicator "0" and 0 percent, 19
  // gives "1" and 19, and 0 gives "1" with 0 percent, a surcharge that applies but adds nothing.
  // The concept code is stored in each case.
  auto surcharge = [](Field& indicator, Field& percentage, Field& conceptCode, double p, const char* code) {
    indicator = p >= 0 ? "1" : "0";
    percentage = p >= 0 ? p : 0;
    conceptCode = code;
  };
  surcharge(CNVZ.IND_ADMON, CNVZ.PORCT_ADMON, CNVZ.CPTADMON, item.admon, "0200");
  surcharge(CNVZ.IND_AIU, CNVZ.PORCT_AIU, CNVZ.CPTAUI, item.aiu, "0300");
  surcharge(CNVZ.IND_IVA, CNVZ.PORCT_IVA, CNVZ.CPTIVA, item.iva, "0400");
  EXPECT_EQ(Access.CNVZ.insert(), Level::Benign);
  // Read from the buffer after the insert, which by then holds the number of the new row.
  return CNVZ.CNVCZ.lng();
}

void QuoteTest::addGroupingConcept(const std::string& grouping, const std::string& conceptCode, double percentage,
                                   const std::string& clase) {
  opened(Access.CAD);
  CAD.clear();
  CAD.AGRUPACION = grouping;
  CAD.CONCEPTO = conceptCode;
  CAD.PORCENTAJE = percentage;
  CAD.CLASE = clase;
  ASSERT_EQ(Access.CAD.insert(), Level::Benign);
}

void QuoteTest::addAgreementPeriod(const std::string& agreement, const std::string& year, const std::string& month,
                                   const std::string& period, long from, long to, const std::string& mark) {
  opened(Access.CPV);
  CPV.clear();
  CPV.CONVENIO = agreement;
  CPV.ANO = year;
  CPV.MES = month;
  CPV.PERIODO = period;
  CPV.F_INI = from;
  CPV.F_FIN = to;
  CPV.CON_PER_01 = mark;
  ASSERT_EQ(Access.CPV.insert(), Level::Benign);
}

// Day 0 of the next month stands for the last day of this one: for m = 2 the end is day(3, 0), 29
// February 2024. Months below 10 get a leading zero, so 2 is stored as "02".
void QuoteTest::addAgreementMonths(const std::string& agreement, int first, int last) {
  for (int m = first; m <= last; ++m)
    addAgreementPeriod(agreement, "2024", (m < 10 ? "0" : "") + std::to_string(m), "01", day(m, 1), day(m + 1, 0));
}

void QuoteTest::addCompanyMonths(int first, int last) {
  opened(Access.CPC);
  for (int m = first; m <= last; ++m) {
    CPC.clear();
    CPC.COMPANIA = GLO.CIAUSR.get();
    CPC.ANO = "2024";
    CPC.MES = (m < 10 ? "0" : "") + std::to_string(m);
    CPC.F_INI = makeDate(m, 1, 2024);
    // For December this asks for day 0 of month 13, so it relies on makeDate carrying the month
    // over into the next year.
    CPC.F_FIN = makeDate(m + 1, 0, 2024);
    ASSERT_EQ(Access.CPC.insert(), Level::Benign);
  }
}

void QuoteTest::addStructure(const std::string& agreement, const std::string& level, const std::string& code) {
  opened(Access.CCOV);
  CCOV.clear();
  CCOV.CONVENIO = agreement;
  CCOV.INDICETRC = level;
  CCOV.CODIGO = code;
  CCOV.DESCRIPCION = level + " " + code;
  ASSERT_EQ(Access.CCOV.insert(), Level::Benign);
}

void QuoteTest::generalParameters(const std::string& basicConcept) {
  opened(Access.VSY);
  VSY.clear();
  VSY.CPTO_BASICO = basicConcept;
  ASSERT_EQ(Access.VSY.insert(), Level::Benign);
}

// The query has no order of its own, so the result is sorted afterwards. The period is joined as
// year/month/period, for example 2024/01/01, the form expected lines have to use.
std::vector<Line> QuoteTest::lines(const std::string& budget) {
  opened(Access.PTOM);
  std::vector<Line> out;
  SqlQueryLoop q(Access.PTOM, SqlOnError::E());
  q.each(SqlText("SELECT * FROM PTOM WHERE PTOM.PRESUPUESTO = ") + FNSQLFMT(budget), [&] {
    out.push_back({PTOM.TP_NOVEDAD.clip(), PTOM.CONCEPTO.clip(),
                   PTOM.ANO.clip() + "/" + PTOM.MES.clip() + "/" + PTOM.PRD.clip(), PTOM.VALOR.num(),
                   PTOM.TIPO.clip(), PTOM.PORCENTAJE.num()});
  });
  std::sort(out.begin(), out.end());
  return out;
}

void QuoteTest::removeLines(const std::string& budget) {
  opened(Access.PTOM);
  SqlQueryLoop q(Access.PTOM, SqlOnError::E());
  // ASSERT leaves only the lambda here: a failed removal is recorded, but the loop goes on to the
  // next row.
  q.each(SqlText("SELECT * FROM PTOM WHERE PTOM.PRESUPUESTO = ") + FNSQLFMT(budget),
         [&] { ASSERT_EQ(Access.PTOM.tryRemove(), Level::Benign); });
}

long QuoteTest::lineCount(const std::string& budget) { return static_cast<long>(lines(budget).size()); }

TestDisplay::Run QuoteTest::runAgreement(int option, const std::string& agreement, int debug) {
  // The arguments are captured by value because the run outlives this call; a reference to
  // `agreement` could dangle.
  return ui.start([option, agreement, debug] {
    O_COTIZAR("N", static_cast<unsigned char>(option), agreement.c_str(), static_cast<unsigned char>(debug));
  });
}

TestDisplay::Run QuoteTest::runContract(int option, const std::string& contract, int debug) {
  return ui.start([option, contract, debug] {
    O_COTIZAR_ASEO("G", static_cast<unsigned char>(option), contract.c_str(), static_cast<unsigned char>(debug));
  });
}

// Joins at once, so no one is there to answer: a run that puts a question would keep the test
// waiting. Use runAgreement for those.
void QuoteTest::agreementRun(int option, const std::string& agreement, int debug) {
  runAgreement(option, agreement, debug).join();
}

void QuoteTest::contractRun(int option, const std::string& contract, int debug) {
  runContract(option, contract, debug).join();
}

// Cuts trailing blanks and carriage returns, so that padded log lines compare with plain text. A
// log that does not exist yet gives an empty list.
std::vector<std::string> QuoteTest::runLogLines() {
  std::ifstream in(runLogName());
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) {
    while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
    out.push_back(l);
  }
  return out;
}

std::vector<Line> linesOf(const std::string& kind, const std::string& conceptCode, const std::vector<std::string>& periods,
                          double value, const std::string& clase, double percentage) {
  std::vector<Line> out;
  for (const std::string& p : periods) out.push_back({kind, conceptCode, p, value, clase, percentage});
  return out;
}

// Sorts by the same operator< as lines(), so the order in which a test names its parts does not
// matter.
std::vector<Line> joined(std::vector<std::vector<Line>> parts) {
  std::vector<Line> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace qt1cv
