// The period closing as a clerk runs it: the queue another module filled, the checks and their
// messages, the closing policies (real libraries built with the tests), the accounting export,
// and a closing that keeps each period whole: closed with the policy's writes and the export, or
// open without them, whatever fails or kills the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "module/calendars/calendars.h"
#include "module/calendars/closing_policy.h"
#include "module/calendars/closing_run.h"
#include "module/frame/run_log.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/shell/shell.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/data/database.h"
#include "runtime/ui/globals.h"
#include "support/module/module_fixture.h"

extern char** environ;

namespace qt1cv {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class FactPaquetTest : public ModuleTest {
 protected:
  // The run log's folder, one per test process (the log keeps the name it first had).
  static void SetUpTestSuite() {
    dataFolder() = fs::temp_directory_path() / ("qt1cv-closing-" + std::to_string(::getpid()));
    fs::create_directories(dataFolder());
    fs::permissions(dataFolder(), fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("QT1CV_DATA_DIR", dataFolder().c_str(), 1);
  }
  static void TearDownTestSuite() { fs::remove_all(dataFolder()); }
  static fs::path& dataFolder() {
    static fs::path folder;
    return folder;
  }

  void SetUp() override {
    ModuleTest::SetUp();
    policies = tempDir() / "policies";
    fs::create_directories(policies);
    fs::permissions(policies, fs::perms::owner_all, fs::perm_options::replace);
    for (const char* code : {"CLOSE", "NOTHING", "RECORD", "FAILS", "THROWS", "SLOW"})
      fs::copy_file(fs::path(QT1CV_TEST_POLICIES) / (std::string(code) + ".so"), policies / (std::string(code) + ".so"));
    fs::create_symlink(fs::path(QT1CV_TEST_PLANTED) / "MARKER.so", policies / "LINKED.so");
    marker = tempDir() / "planted-loaded";
    ::setenv("QT1CV_TEST_MARKER", marker.c_str(), 1);
    GLO.PATHDLL = policies.string() + "/";
    GLO.QCNV.lock()->free();
    setDocumentOpener([this](const std::string& path) {
      shown.push_back(path);
      return kShellOpened;
    });
    for (RelationManager* f : {&Relate.CNV, &Relate.CPV, &Relate.VSV}) f->open();
  }
  void TearDown() override {
    setDocumentOpener({});
    GLO.QCNV.lock()->free();
    ModuleTest::TearDown();
  }

  static void addAgreement(const std::string& code, const std::string& policy) {
    CNV.clear();
    CNV.CONVENIO = code;
    CNV.DESCRIPCION = "Convenio " + code;
    CNV.PLTFCT = policy;
    ASSERT_EQ(Access.CNV.insert(), Level::Benign);
  }
  static void addPeriod(const std::string& agreement, const std::string& month, const std::string& state = "") {
    CPV.clear();
    CPV.CONVENIO = agreement;
    CPV.ANO = "2026";
    CPV.MES = month;
    CPV.PERIODO = "1";
    CPV.ESTADO = state;
    ASSERT_EQ(Access.CPV.insert(), Level::Benign);
  }
  static void queue(const std::string& agreement, const std::string& month, const std::string& mark = "") {
    auto q = GLO.QCNV.lock();
    q->buffer = QCNVEntry{};
    q->buffer.CONVENIO = agreement;
    q->buffer.ANO = "2026";
    q->buffer.MES = month;
    q->buffer.PRD = "1";
    q->buffer.ESTADO = mark;
    q->add();
  }
  static std::string state(const std::string& agreement, const std::string& month) {
    CPV.clear();
    CPV.CONVENIO = agreement;
    CPV.ANO = "2026";
    CPV.MES = month;
    CPV.PERIODO = "1";
    if (Access.CPV.tryFetch(CPV.CPVLLAVE) != Level::Benign) return "missing";
    return CPV.ESTADO.clip();
  }
  // The policy's own write for the period survived.
  static bool policyWrote(const std::string& agreement, const std::string& month) {
    VSV.clear();
    VSV.IDVARIABLE = "CRR:" + agreement + ":2026" + month + "1";
    return Access.VSV.tryFetch(VSV.VSVLLAVE) == Level::Benign;
  }
  static Lines marks() {
    Lines out;
    auto q = GLO.QCNV.lock();
    for (long i = 1; q->get(i); ++i) out.push_back(q->buffer.CONVENIO.clip() + "/" + q->buffer.MES.clip() + "=" + q->buffer.ESTADO.clip());
    return out;
  }

  // Opens the closing window, presses "Aceptar", answers every message with OK and gives their
  // texts (with their captions), then closes the window.
  Lines runClosing() {
    auto run = ui.start([] { FactPaquet(); });
    auto w = ui.waitWindow("Proceso de Cierre de los Convenios");
    w.press("?Ok");
    Lines said;
    for (;;) {
      auto m = ui.waitMessage();
      said.push_back(m.text() + "|" + m.caption());
      bool last = m.text().find("Satisfactoriamente") != std::string::npos && m.caption() != "Revise ";
      bool empty = m.text() == "Diligencie campos de la Pantalla";
      m.answer(MessageButton::Ok);
      if (last || empty) break;
    }
    w.press("?Cancel");
    run.join();
    return said;
  }
  // The settings of the export to the accounting database, its stored procedure `procedure`.
  static void exportSettings(const std::string& procedure);

  fs::path policies, marker;
  std::vector<std::string> shown;
};

TEST_P(FactPaquetTest, AnEmptyQueueAsksForTheScreenAndChangesNothing) {
  EXPECT_EQ(runClosing(), (Lines{"Diligencie campos de la Pantalla|Atencion"}));
  EXPECT_TRUE(ui.messagesShown().at(0).icon == Icon::Question);
}

TEST_P(FactPaquetTest, ClosesEveryQueuedPeriodSkipsMarkedEntriesAndFreesTheQueue) {
  addAgreement("A001", "CLOSE");
  addAgreement("A002", "close");  // a lower-case code names the same library
  addPeriod("A001", "01");
  addPeriod("A002", "01");
  addPeriod("A001", "02", "1");  // closed before, queued already marked
  queue("A001", "01");
  queue("A001", "02", "1");
  queue("A002", "01");
  EXPECT_EQ(runClosing(), (Lines{"Proceso Terminado Satisfactoriamente |OK"}));
  EXPECT_EQ(state("A001", "01"), "1");
  EXPECT_EQ(state("A002", "01"), "1");
  EXPECT_TRUE(policyWrote("A001", "01"));
  EXPECT_FALSE(policyWrote("A001", "02"));  // a marked entry runs no policy
  EXPECT_EQ(GLO.QCNV.lock()->records(), 0);
  ASSERT_EQ(shown.size(), 2u);  // each policy's log lines, shown as a private copy
  EXPECT_NE(shown[0], shown[1]);
  std::ifstream log(shown[0]);
  Lines lines;
  for (std::string l; std::getline(log, l);) lines.push_back(clip(l));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("Para la Politica CLOSE ", 0), 0u);
  EXPECT_EQ(lines[2], "cerrado CRR:A001:2026011");
}

TEST_P(FactPaquetTest, ChecksRaiseEveryMessageAndTheQueueIsKept) {
  addAgreement("A001", "CLOSE");
  addPeriod("A001", "01", "1");  // closed, but its entry is not marked
  addPeriod("A009", "01");       // a period of an agreement that does not exist
  queue("A001", "01");
  queue("A009", "01");
  queue("A001", "07");  // no calendar
  EXPECT_EQ(runClosing(), (Lines{"Calendario Cerrado|Revise", "No existe el Convenio |Revise",
                                 "No existe politica de Cierre |Revise", "Calendario no Ubicado|Revise",
                                 "Proceso NO Terminado Satisfactoriamente |Revise"}));
  EXPECT_EQ(marks(), (Lines{"A001/01=", "A009/01=", "A001/07="}));
  EXPECT_EQ(state("A009", "01"), "");
}

TEST_P(FactPaquetTest, APolicyCodeIsANameInThePolicyFolderNeverAPath) {
  const Lines hostile = {"../x", "..", "MARKER", "LINKED", "a/b", "x;y", "CLOSE.so", "ABCDEFGHIJ"};
  for (const std::string& code : hostile) {
    SCOPED_TRACE(code);
    PolicyFile f = policyFile(GLO.PATHDLL.get(), code);
    EXPECT_FALSE(f.found());
  }
  addAgreement("A001", "LINKED");
  addPeriod("A001", "01");
  queue("A001", "01");
  Lines said = runClosing();
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], "Politica " + policies.string() + "/LINKED.so| No ubicada ");
  EXPECT_FALSE(fs::exists(marker)) << "the planted library was loaded";
  EXPECT_EQ(state("A001", "01"), "");
}

TEST_P(FactPaquetTest, AFolderOthersMayWriteToIsRefused) {
  fs::permissions(policies, fs::perms::group_write, fs::perm_options::add);
  EXPECT_FALSE(policyFile(GLO.PATHDLL.get(), "CLOSE").found());
  EXPECT_FALSE(policyFile("relative/", "CLOSE").found());
  fs::permissions(policies, fs::perms::group_write, fs::perm_options::remove);
  EXPECT_TRUE(policyFile(GLO.PATHDLL.get(), "close").found());
}

TEST_P(FactPaquetTest, AFailingPolicyLeavesThePeriodOpenUnmarkedAndWithoutItsWrites) {
  for (const char* policy : {"FAILS", "THROWS"}) {
    SCOPED_TRACE(policy);
    GLO.QCNV.lock()->free();
    Access.CNV.close(), Access.CNV.open();
    CNV.clear();
    CNV.CONVENIO = "A001";
    if (Access.CNV.tryFetch(CNV.CNVLLAVE) == Level::Benign) Access.CNV.remove();
    addAgreement("A001", policy);
    if (state("A001", "01") == "missing") addPeriod("A001", "01");
    queue("A001", "01");
    EXPECT_EQ(runClosing().back(), "Proceso NO Terminado Satisfactoriamente |Revise");
    EXPECT_EQ(state("A001", "01"), "");
    EXPECT_FALSE(policyWrote("A001", "01"));
    EXPECT_EQ(marks(), (Lines{"A001/01="}));
  }
  // The policy mended, the next run closes the period.
  CNV.clear();
  CNV.CONVENIO = "A001";
  ASSERT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Benign);
  CNV.PLTFCT = "CLOSE";
  ASSERT_EQ(Access.CNV.update(), Level::Benign);
  EXPECT_EQ(runClosing(), (Lines{"Proceso Terminado Satisfactoriamente |OK"}));
  EXPECT_EQ(state("A001", "01"), "1");
  EXPECT_TRUE(policyWrote("A001", "01"));
}

TEST_P(FactPaquetTest, NativeExportModeWantsThePolicyToCountItsWork) {
  LEERVSV("Qtlg:NativaMCH", 0, "", "Numerica", "");
  VSV.clear();
  VSV.IDVARIABLE = "Qtlg:NativaMCH";
  ASSERT_EQ(Access.VSV.tryFetch(VSV.VSVLLAVE), Level::Benign);
  VSV.VALOR = "1";
  ASSERT_EQ(Access.VSV.update(), Level::Benign);
  addAgreement("A001", "NOTHING");
  addPeriod("A001", "01");
  queue("A001", "01");
  EXPECT_EQ(runClosing(), (Lines{"Proceso No Terminado Satisfactoriamente |Revise ",
                                 "Proceso NO Terminado Satisfactoriamente |Revise"}));
  EXPECT_EQ(state("A001", "01"), "");
}

TEST_P(FactPaquetTest, ThePolicyFindsThePeriodItsBuffersAndAFreshLog) {
  fs::path seen = tempDir() / "seen.txt";
  ::setenv("QT1CV_TEST_POLICY_LOG", seen.c_str(), 1);
  addAgreement("A001", "RECORD");
  addPeriod("A001", "03");
  queue("A001", "03");
  runClosing();
  std::ifstream in(seen);
  std::string line;
  std::getline(in, line);
  Lines f;
  for (std::size_t at = 0;; at = line.find('|', at) + 1) {
    f.push_back(line.substr(at, line.find('|', at) - at));
    if (line.find('|', at) == std::string::npos) break;
  }
  // agreement, year, month, period, GLO:TREG on entry, the CNV and CPV buffers, the closing date,
  // the log's size and whether the files a policy may use are open
  ASSERT_EQ(f.size(), 10u) << line;
  EXPECT_EQ(Lines(f.begin(), f.begin() + 7), (Lines{"A001", "2026", "03", "1", "0", "A001", "1"}));
  EXPECT_EQ(f[7], std::to_string(today()));
  EXPECT_GE(std::stol(f[8]), 3000);  // the log holds its two header lines only
  EXPECT_EQ(f[9], "1");
}

// Policies that add nothing to the run log: each finds the log holding its two header lines only,
// nothing is shown, and the log is empty when the run ends.
TEST_P(FactPaquetTest, PoliciesThatWriteNothingShowNothingAndLeaveTheLogEmpty) {
  fs::path seen = tempDir() / "seen.txt";
  ::setenv("QT1CV_TEST_POLICY_LOG", seen.c_str(), 1);
  addAgreement("A001", "RECORD");
  addAgreement("A002", "NOTHING");
  for (const char* month : {"01", "02", "03"}) {
    addPeriod("A001", month);
    queue("A001", month);
  }
  addPeriod("A002", "01");
  queue("A002", "01");
  addPeriod("A001", "04");
  queue("A001", "04");
  EXPECT_EQ(runClosing(), (Lines{"Proceso Terminado Satisfactoriamente |OK"}));
  std::ifstream in(seen);
  Lines sizes;
  for (std::string line; std::getline(in, line);) {
    line.erase(line.rfind('|'));
    sizes.push_back(line.substr(line.rfind('|') + 1));
  }
  ASSERT_EQ(sizes.size(), 4u);
  EXPECT_GE(std::stol(sizes[0]), 3000);
  EXPECT_EQ(sizes, Lines(4, sizes[0]));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(runLogSize(), 0);
}

void FactPaquetTest::exportSettings(const std::string& procedure) {
  setVariable("Qtlg:NativaMCH", "2");
  setVariable("Qtlg:Motor", "POSTGRES");
  setVariable("Qtcv:Storecnv", procedure);
  setVariable("circv:TipoFecha", "p");
  setVariable("Qtcv:IDlote", "LOTE1");
  setVariable("Qtlg:usuarioBD", "gp'user");
  setVariable("Qtcv:CodChequera", "CHQ");
  setVariable("Qtlg:NombreNBD", "GPDB");
  setVariable("Qtcv:PMPrefijo", "PM");
}

std::string cell(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
  return "?";
}

TEST_P(FactPaquetTest, TheAccountingExportGoesOutWithThePeriodOrThePeriodStaysOpen) {
  addAgreement("A001", "CLOSE");
  addPeriod("A001", "01");
  addPeriod("A001", "02");
  queue("A001", "01");
  queue("A001", "02");
  Connection& db = Database::connection();
  bool postgres = kind() == DbKind::PostgreSQL;
  if (postgres) {
    db.execute("CREATE TABLE exp_args (a text, b text, c text, d text, e text, f integer, g text, h text, i text, "
               "j text, k integer, l text, m text)");
    db.execute("CREATE PROCEDURE exp_factura(a text, b text, c text, d text, e text, f integer, g text, h text, "
               "i text, j text, k integer, l text, m text) LANGUAGE plpgsql AS $$ BEGIN "
               "IF d = '1' AND c = '02' THEN RAISE EXCEPTION 'lote cerrado'; END IF; "
               "INSERT INTO exp_args VALUES (a, b, c, d, e, f, g, h, i, j, k, l, m); END $$");
  }
  exportSettings("exp_factura");
  Lines said = runClosing();
  EXPECT_EQ(said.back(), "Proceso NO Terminado Satisfactoriamente |Revise");
  EXPECT_EQ(state("A001", "02"), "");  // its export failed: open, without the policy's write
  EXPECT_FALSE(policyWrote("A001", "02"));
  if (postgres) {
    EXPECT_EQ(state("A001", "01"), "1");
    EXPECT_TRUE(policyWrote("A001", "01"));
    auto st = db.prepare("SELECT * FROM exp_args");
    ASSERT_TRUE(st->step());
    Lines args;
    for (int i = 0; i < st->columnCount(); ++i) args.push_back(cell(st->column(i)));
    EXPECT_EQ(args, (Lines{"A001", "2026", "01", "1", "LOTE1", "1008", "gp'user", "CHQ", "GPDB", "PM", "1", "FVE", "p"}));
    EXPECT_FALSE(st->step());
  } else {
    EXPECT_EQ(state("A001", "01"), "");  // no stored procedures on the embedded database
  }
  std::ifstream log(shown.back());
  Lines lines;
  for (std::string l; std::getline(log, l);) lines.push_back(clip(l));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[3], "Error de Ejecucion de procedimiento: exp_facturaPor");
  EXPECT_EQ(lines[5].rfind("Sintaxis enviada CALL exp_factura('A001', '2026', '02', '1', 'LOTE1', 1008, 'gp''user'", 0), 0u)
      << lines[5];
}

TEST_P(FactPaquetTest, AnExportSettingThatCannotBeUsedSendsNothingAndClosesNothing) {
  addAgreement("A001", "CLOSE");
  addPeriod("A001", "01");
  queue("A001", "01");
  exportSettings("x; DROP TABLE cpv");
  EXPECT_EQ(runClosing().back(), "Proceso NO Terminado Satisfactoriamente |Revise");
  EXPECT_EQ(state("A001", "01"), "");
  setVariable("Qtcv:Storecnv", "exp_factura");
  setVariable("Qtlg:NativaMCH", "258");  // not a mode: it must not wrap to 2
  EXPECT_EQ(runClosing().back(), "Proceso NO Terminado Satisfactoriamente |Revise");
  EXPECT_EQ(state("A001", "01"), "");
  setVariable("Qtlg:NativaMCH", "2");
  setVariable("Qtlg:Motor", "");  // no engine: nothing to send, the period closes
  EXPECT_EQ(runClosing().back(), "Proceso Terminado Satisfactoriamente |OK");
  EXPECT_EQ(state("A001", "01"), "1");
}

// Runs closing_child over the periods of `agreement`; returns its process id.
pid_t startChild(DbKind kind, const std::string& agreement, const fs::path& policies) {
  std::string program = QT1CV_CLOSING_CHILD;
  std::string driver = kind == DbKind::PostgreSQL ? "postgres" : "sqlite";
  std::string location = Database::config().location;
  std::vector<char*> argv = {program.data(), driver.data(), location.data(), const_cast<char*>(agreement.c_str()), nullptr};
  ::setenv("QT1CV_POLICY_DIR", policies.c_str(), 1);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  ::unsetenv("QT1CV_POLICY_DIR");
  return pid;
}

TEST_P(FactPaquetTest, AKilledRunLeavesEveryPeriodClosedWithItsWritesOrOpenWithout) {
  addAgreement("K001", "SLOW");
  const int periods = 30;
  auto month = [](int i) { return (i < 10 ? "0" : "") + std::to_string(i); };
  for (int i = 1; i <= periods; ++i) addPeriod("K001", month(i));
  std::mt19937 random(12345);
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    pid_t pid = startChild(kind(), "K001", policies);
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 120));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Access.CPV.close(), Access.CPV.open();
    Access.VSV.close(), Access.VSV.open();
    for (int i = 1; i <= periods; ++i) {
      bool closed = state("K001", month(i)) == "1";
      EXPECT_EQ(closed, policyWrote("K001", month(i))) << "period " << month(i);
    }
  }
}

TEST_P(FactPaquetTest, TwoRunsAtOnceNeverCloseOnePeriodTwice) {
  addAgreement("K001", "SLOW");
  for (int i = 1; i <= 9; ++i) addPeriod("K001", "0" + std::to_string(i));
  pid_t a = startChild(kind(), "K001", policies);
  pid_t b = startChild(kind(), "K001", policies);
  int status = 0;
  ::waitpid(a, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::waitpid(b, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The policy's write is a new variable row: a second close of a period would have failed on it,
  // and every period ends closed by exactly one of the runs.
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(state("K001", "0" + std::to_string(i)), "1");
    EXPECT_TRUE(policyWrote("K001", "0" + std::to_string(i)));
  }
}

// A clerk's period form opened before another clerk's closing: its save is refused once and then
// writes the clerk's note onto the closed period, which stays closed.
TEST_P(FactPaquetTest, ANoteSavedInAFormOpenedBeforeTheClosingLeavesThePeriodClosed) {
  addAgreement("A001", "CLOSE");
  addPeriod("A001", "01");
  auto form = runRequest(
      ChangeRecord,
      [] {
        Access.CPV.open();
        state("A001", "01");
      },
      frmCPVCVN);
  auto f = ui.waitWindow("Registro de Calendarios de Proceso");
  f.type("?CPV:DESCRIPCION", "Nota del periodo");
  queue("A001", "01");
  EXPECT_EQ(runClosing().back(), "Proceso Terminado Satisfactoriamente |OK");
  refusedAsChangedMeanwhile(f);
  f.press("?OK");
  form.join();
  EXPECT_EQ(response, RequestCompleted);
  CPV.clear();
  CPV.CONVENIO = "A001";
  CPV.ANO = "2026";
  CPV.MES = "01";
  CPV.PERIODO = " 1";  // the form writes a period of one character with its leading blank
  ASSERT_EQ(Access.CPV.tryFetch(CPV.CPVLLAVE), Level::Benign);
  EXPECT_EQ(CPV.ESTADO.clip(), "1");
  EXPECT_EQ(CPV.DESCRIPCION.clip(), "Nota del periodo");
}

INSTANTIATE_TEST_SUITE_P(Db, FactPaquetTest, ::testing::Values(DbKind::SQLite, DbKind::PostgreSQL), dbTestName);

}  // namespace
}  // namespace qt1cv
