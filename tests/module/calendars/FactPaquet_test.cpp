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

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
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
#include "support/held_lock.h"
#include "support/module/module_fixture.h"

// Drives the period closing in two ways: in this process through its window, and in spawned child
// processes that can be killed or raced. A test first stores agreements and periods, then queues
// periods, runs the closing, and reads back the period state, the policy's own row, the queue and
// the log copies shown. The record buffers CNV, CPV and VSV and the queue are globals shared with
// the code under test, so helpers clear a buffer before filling it. The environment declared here
// is handed to the children.
extern char** environ;

namespace qt1cv {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class FactPaquetTest : public ModuleTest {
 protected:
  // The run log's folder, one per test process (the log keeps the name it first had).
  static void SetUpTestSuite() {
    // The process id keeps test processes running at the same time out of each other's folder.
    dataFolder() = fs::temp_directory_path() / ("qt1cv-closing-" + std::to_string(::getpid()));
    fs::create_directories(dataFolder());
    // Replacing the mode drops any group and other bits that the umask left on the new folder.
    fs::permissions(dataFolder(), fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("QT1CV_DATA_DIR", dataFolder().c_str(), 1);
  }
  static void TearDownTestSuite() { fs::remove_all(dataFolder()); }
  static fs::path& dataFolder() {
    // A function-local static returned by reference, so the path assigned in SetUpTestSuite is the
    // one that TearDownTestSuite removes.
    static fs::path folder;
    return folder;
  }

  // Whether `folder` and every folder above it belong to root or this user and only their owner
  // may write to them: the rule a policy folder must pass.
  static bool trustedPath(fs::path folder) {
    for (folder = fs::absolute(folder);; folder = folder.parent_path()) {
      struct stat st {};
      if (::stat(folder.c_str(), &st) != 0) return false;
      if ((st.st_uid != 0 && st.st_uid != ::geteuid()) || (st.st_mode & (S_IWGRP | S_IWOTH))) return false;
      if (folder == folder.root_path()) return true;
    }
  }

  // Policy folders are trusted only when every folder above them is: they are made in the build
  // folder, not under the world-writable temporary folder; a build folder that lies under such a
  // folder itself (a checkout in /tmp) makes them in the user's home instead.
  static fs::path privateFolder() {
    fs::path build = fs::path(QT1CV_TEST_POLICIES).parent_path();
    fs::path root = trustedPath(build) ? build / "test-private"
                                       : fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/") / ".qt1cv-test-private";
    fs::create_directories(root);
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::replace);
    std::string pattern = (root / "policies-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a private folder under " + root.string());
    return pattern;
  }

  void SetUp() override {
    ModuleTest::SetUp();
    privateRoot = privateFolder();
    policies = privateRoot / "policies";
    fs::create_directories(policies);
    fs::permissions(policies, fs::perms::owner_all, fs::perm_options::replace);
    for (const char* code : {"CLOSE", "NOTHING", "RECORD", "FAILS", "THROWS", "SLOW", "REMOVES"})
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
    std::error_code ec;
    fs::remove_all(privateRoot, ec);
    ModuleTest::TearDown();
  }

  static void addAgreement(const std::string& code, const std::string& policy) {
    addRow(Access.CNV, [&] {
      CNV.CONVENIO = code;
      CNV.DESCRIPCION = "Convenio " + code;
      CNV.PLTFCT = policy;
    });
  }
  static void addPeriod(const std::string& agreement, const std::string& month, const std::string& state = "") {
    addRow(Access.CPV, [&] {
      CPV.CONVENIO = agreement;
      CPV.ANO = "2026";
      CPV.MES = month;
      CPV.PERIODO = "1";
      CPV.ESTADO = state;
    });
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

  // Opens the closing window, presses "Aceptar" (after `beforeOk`, when given), answers every
  // message with OK and gives their texts (with their captions), then closes the window.
  Lines runClosing(const std::function<void()>& beforeOk = {}) {
    auto run = ui.start([] { FactPaquet(); });
    auto w = ui.waitWindow("Proceso de Cierre de los Convenios");
    windowIcon = w.state().icon;
    if (beforeOk) beforeOk();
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

  // The lines of the run log last shown to the user, clipped.
  Lines shownLog() const {
    Lines lines;
    if (shown.empty()) return lines;
    std::ifstream log(shown.back());
    for (std::string l; std::getline(log, l);) lines.push_back(clip(l));
    return lines;
  }

  fs::path privateRoot, policies, marker;
  std::vector<std::string> shown;
  std::string windowIcon;  // as the closing window gave it
};

bool contains(const Lines& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_P(FactPaquetTest, AnEmptyQueueAsksForTheScreenAndChangesNothing) {
  EXPECT_EQ(runClosing(), (Lines{"Diligencie campos de la Pantalla|Atencion"}));
  EXPECT_TRUE(ui.messagesShown().at(0).icon == Icon::Question);
  EXPECT_EQ(windowIcon, "LIQUIDAR.ICO");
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
  // A fully successful run empties the queue; the failure tests below expect it to be kept.
  EXPECT_EQ(GLO.QCNV.lock()->records(), 0);
  // Three entries but two copies, since the marked one ran no policy.
  ASSERT_EQ(shown.size(), 2u);  // each policy's log lines, shown as a private copy
  EXPECT_NE(shown[0], shown[1]);
  std::ifstream log(shown[0]);
  Lines lines;
  for (std::string l; std::getline(log, l);) lines.push_back(clip(l));
  // Two header lines, then the one line the policy wrote.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("Para la Politica CLOSE ", 0), 0u);
  EXPECT_EQ(lines[2], "cerrado CRR:A001:2026011");
}

TEST_P(FactPaquetTest, APeriodThatCannotHaveTheWriteLockInTimeStaysOpenAndTheLogSaysSo) {
  if (kind() != DbKind::SQLite) GTEST_SKIP() << "the write lock of the embedded database";
  addAgreement("A001", "CLOSE");
  addPeriod("A001", "01");
  queue("A001", "01");
  std::optional<HeldWriteLock> other;  // another process writes while the closing runs
  Lines said = runClosing([&] { other.emplace(); });
  other.reset();
  const std::string busy = "Otro usuario esta grabando en la base de datos. Intente de nuevo en un momento.";
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front(), busy + "|No se grabo el registro A001 2026/01/1 del archivo CPV.|CPV: database is locked|Atencion");
  EXPECT_EQ(said.back(), "Proceso NO Terminado Satisfactoriamente |Revise");
  EXPECT_EQ(state("A001", "01"), "");
  EXPECT_FALSE(policyWrote("A001", "01"));
  EXPECT_EQ(marks(), (Lines{"A001/01="})) << "the next run tries it again";
  ASSERT_EQ(shown.size(), 1u);
  std::ifstream log(shown[0]);
  Lines lines;
  for (std::string l; std::getline(log, l);) lines.push_back(clip(l));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Periodo A001 2026/01/1 NO cerrado: " + busy), lines.end());
}

TEST_P(FactPaquetTest, ChecksRaiseEveryMessageAndTheQueueIsKept) {
  addAgreement("A001", "CLOSE");
  addPeriod("A001", "01", "1");  // closed, but its entry is not marked
  addPeriod("A009", "01");       // a period of an agreement that does not exist
  queue("A001", "01");
  queue("A009", "01");
  queue("A001", "07");  // no calendar
  // The checks don't stop at the first bad entry. The closed period gives the first message, the
  // unknown agreement the next two, as it has no policy either, and the month without a calendar
  // the fourth, before the final result.
  EXPECT_EQ(runClosing(), (Lines{"Calendario Cerrado|Revise", "No existe el Convenio |Revise",
                                 "No existe politica de Cierre |Revise", "Calendario no Ubicado|Revise",
                                 "Proceso NO Terminado Satisfactoriamente |Revise"}));
  EXPECT_EQ(marks(), (Lines{"A001/01=", "A009/01=", "A001/07="}));
  EXPECT_EQ(state("A009", "01"), "");
}

TEST_P(FactPaquetTest, APolicyCodeIsANameInThePolicyFolderNeverAPath) {
  // Covers paths, a library that exists only outside the folder, a link, a separator character, a
  // code that already carries the extension, and a name with no file.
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
  // The refusal is reported once for the policy, followed by the final result.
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
  // With the bit removed the same folder is accepted, so the refusal above came from the
  // permission and not from the code or the path.
  EXPECT_TRUE(policyFile(GLO.PATHDLL.get(), "close").found());
}

// A folder is trusted with the libraries it holds only when it and every folder above it belong
// to root or the running user and only their owners may write to them; the same holds for the
// library file. Anything else is refused, naming the folder or file.
TEST_P(FactPaquetTest, APolicyFolderIsTrustedOnlyWhenItAndEveryFolderAboveItAre) {
  fs::path wide = privateRoot / "wide";
  fs::path inside = wide / "policies";
  fs::create_directories(inside);
  fs::permissions(inside, fs::perms::owner_all, fs::perm_options::replace);
  fs::permissions(wide, fs::perms::all, fs::perm_options::replace);
  fs::copy_file(policies / "CLOSE.so", inside / "CLOSE.so");
  PolicyFile underWide = policyFile(inside.string() + "/", "CLOSE");
  EXPECT_FALSE(underWide.found());
  EXPECT_EQ(underWide.error, "la carpeta " + wide.string() +
                                 " admite escritura de otros usuarios: el administrador debe quitar ese permiso");
  EXPECT_TRUE(policyFile(GLO.PATHDLL.get(), "CLOSE").found());

  addAgreement("A001", "CLOSE");
  addPeriod("A001", "01");
  queue("A001", "01");
  GLO.PATHDLL = inside.string() + "/";
  EXPECT_EQ(runClosing(), (Lines{"Politica " + inside.string() + "/CLOSE.so| No ubicada ",
                                 "Proceso NO Terminado Satisfactoriamente |Revise"}));
  EXPECT_EQ(state("A001", "01"), "");
  EXPECT_FALSE(policyWrote("A001", "01"));

  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another account needs root";
  const uid_t nobody = 65534;
  fs::path theirs = privateRoot / "theirs";
  fs::create_directories(theirs);
  fs::copy_file(policies / "CLOSE.so", theirs / "CLOSE.so");
  ASSERT_EQ(::chown(theirs.c_str(), nobody, nobody), 0);
  PolicyFile ofAnother = policyFile(theirs.string() + "/", "CLOSE");
  EXPECT_FALSE(ofAnother.found());
  const std::string ofAnotherAccount = " pertenece a otro usuario: solo se aceptan de root o del usuario que corre QT1CV";
  EXPECT_EQ(ofAnother.error, "la carpeta " + theirs.string() + ofAnotherAccount);
  ASSERT_EQ(::chown((policies / "CLOSE.so").c_str(), nobody, nobody), 0);
  PolicyFile fileOfAnother = policyFile(policies.string() + "/", "CLOSE");
  EXPECT_FALSE(fileOfAnother.found());
  EXPECT_EQ(fileOfAnother.error, "el archivo " + (policies / "CLOSE.so").string() + ofAnotherAccount);
  GLO.PATHDLL = theirs.string() + "/";
  EXPECT_EQ(runClosing().front(), "Politica " + theirs.string() + "/CLOSE.so| No ubicada ");
  EXPECT_EQ(state("A001", "01"), "");
}

TEST_P(FactPaquetTest, AFailingPolicyLeavesThePeriodOpenUnmarkedAndWithoutItsWrites) {
  for (const char* policy : {"FAILS", "THROWS"}) {
    SCOPED_TRACE(policy);
    // The first pass leaves its entry queued; without this the second pass would find two entries.
    GLO.QCNV.lock()->free();
    Access.CNV.close(), Access.CNV.open();
    CNV.clear();
    CNV.CONVENIO = "A001";
    // Both passes share one database, so the agreement is replaced to carry the next policy, while
    // the period, still open, is reused.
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
  // Nothing is queued again: this run works from the entry the failed run kept.
  EXPECT_EQ(runClosing(), (Lines{"Proceso Terminado Satisfactoriamente |OK"}));
  EXPECT_EQ(state("A001", "01"), "1");
  EXPECT_TRUE(policyWrote("A001", "01"));
}

TEST_P(FactPaquetTest, NativeExportModeWantsThePolicyToCountItsWork) {
  // This first read leaves a row for the variable, which the fetch below needs in order to update
  // it.
  LEERVSV("Qtlg:NativaMCH", 0, "", "Numerica", "");
  VSV.clear();
  VSV.IDVARIABLE = "Qtlg:NativaMCH";
  ASSERT_EQ(Access.VSV.tryFetch(VSV.VSVLLAVE), Level::Benign);
  VSV.VALOR = "1";
  ASSERT_EQ(Access.VSV.update(), Level::Benign);
  addAgreement("A001", "NOTHING");
  addPeriod("A001", "01");
  queue("A001", "01");
  // The policy's own message comes first, then the result. With the mode left unset the same
  // NOTHING policy closes its period, as a later test shows.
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
  // Splits on '|' and keeps empty fields: "a||b" gives "a", "" and "b". On the last field find
  // returns npos, substr clips to the end of the line, and the break comes before npos + 1 could
  // wrap to 0 and start again.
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
    // Cuts the last field, the open-files flag, so that the log size becomes the last one and the
    // next line can take it.
    line.erase(line.rfind('|'));
    sizes.push_back(line.substr(line.rfind('|') + 1));
  }
  ASSERT_EQ(sizes.size(), 4u);
  EXPECT_GE(std::stol(sizes[0]), 3000);
  // Equal sizes show that nothing carries over from one policy's log to the next, including across
  // the NOTHING run between the third and fourth.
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
  // The quote in the name checks escaping: it must be doubled in the statement text and arrive
  // single in the procedure.
  setVariable("Qtlg:usuarioBD", "gp'user");
  setVariable("Qtcv:CodChequera", "CHQ");
  setVariable("Qtlg:NombreNBD", "GPDB");
  setVariable("Qtcv:PMPrefijo", "PM");
}

std::string cell(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
  // Nulls and other types become "?", so an unexpected column type shows up as a mismatch in the
  // comparison.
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
    // Fails for month 02 and records its arguments otherwise, so one run has an export that works
    // and one that doesn't.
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
    // The first period stays closed although the second failed in the same run: each period is
    // committed or undone by itself.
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
  // The procedure setting is not a plain name, so the run fails. The state read after it also
  // shows that the period table is still there.
  EXPECT_EQ(runClosing().back(), "Proceso NO Terminado Satisfactoriamente |Revise");
  EXPECT_EQ(state("A001", "01"), "");
  setVariable("Qtcv:Storecnv", "exp_factura");
  // 258 - 256 = 2, so a value cut down to eight bits would pass for the export mode.
  setVariable("Qtlg:NativaMCH", "258");  // not a mode: it must not wrap to 2
  EXPECT_EQ(runClosing().back(), "Proceso NO Terminado Satisfactoriamente |Revise");
  EXPECT_EQ(state("A001", "01"), "");
  setVariable("Qtlg:NativaMCH", "2");
  setVariable("Qtlg:Motor", "");  // no engine: nothing to send, the period closes
  // The one entry queued at the top serves all three runs, because the two failures kept it.
  EXPECT_EQ(runClosing().back(), "Proceso Terminado Satisfactoriamente |OK");
  EXPECT_EQ(state("A001", "01"), "1");
}

// The date type is held as its first letter, so a longer value stops no closing. The settings of
// the stored-procedure export are read only in export mode 2; there one that does not fit stops
// the export of each entry (its period stays open) and the run log names it.
TEST_P(FactPaquetTest, ALongDateTypeIsItsFirstLetterAndExportSettingsCountOnlyInTheirMode) {
  addAgreement("A001", "CLOSE");
  for (const char* month : {"01", "02", "03", "04", "05"}) addPeriod("A001", month);
  setVariable("circv:TipoFecha", "Hoy");
  setVariable("Qtcv:IDlote", "LOTE-DE-QUINCE-");  // 15 characters: too long for its 14
  const std::pair<const char*, const char*> modes[] = {{"", "01"}, {"0", "02"}, {"1", "03"}};
  for (const auto& [mode, month] : modes) {
    SCOPED_TRACE(mode);
    setVariable("Qtlg:NativaMCH", mode);
    queue("A001", month);
    EXPECT_EQ(runClosing().back(), "Proceso Terminado Satisfactoriamente |OK");
    EXPECT_EQ(state("A001", month), "1");
  }

  exportSettings("exp_nada");
  setVariable("circv:TipoFecha", "Hoy");
  setVariable("Qtcv:IDlote", "LOTE-DE-QUINCE-");
  queue("A001", "04");
  EXPECT_EQ(runClosing().back(), "Proceso NO Terminado Satisfactoriamente |Revise");
  EXPECT_EQ(state("A001", "04"), "");
  EXPECT_FALSE(policyWrote("A001", "04"));
  EXPECT_TRUE(contains(shownLog(), "Qtcv:IDlote tiene mas de 14 caracteres")) << shown.size();

  // The letter kept is sent as the date type: the period's own year and month, not today's.
  setVariable("Qtcv:IDlote", "LOTE1");
  GLO.QCNV.lock()->free();
  queue("A001", "05");
  EXPECT_EQ(runClosing().back(), "Proceso NO Terminado Satisfactoriamente |Revise");  // exp_nada does not exist
  Lines log = shownLog();
  EXPECT_TRUE(contains(log, "Sintaxis enviada CALL exp_nada('A001', '2026', '05', '1', 'LOTE1', 1008, 'gp''user', "
                            "'CHQ', 'GPDB', 'PM', 1, 'FVE', 'H')"))
      << (log.empty() ? "" : log.back());
}

// The rights check comes before anything the window reads or sets: a user refused the closing
// leaves no configuration variable behind and the shared totals as they were.
TEST_P(FactPaquetTest, AUserRefusedTheClosingChangesNothing) {
  actAs("clerk", "CAJA", {{"Qt1cv:BrwCNV", {true, true, true, false}}});
  GLO.TREG = 7;
  auto run = ui.start([] { FactPaquet(); });
  run.join();
  EXPECT_EQ(ui.openWindows(), Lines{});
  EXPECT_EQ(GLO.TREG.get(), 7);
  actAsAdministrator();
  auto st = Database::connection().prepare("SELECT COUNT(*) FROM VSV");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(cell(st->column(0)), "0");
}

// A period that is gone when it is to be marked (its policy removed it) is told to the user as a
// missing calendar and nothing is marked; the policy's removal goes with the entry's transaction.
TEST_P(FactPaquetTest, APeriodGoneAtMarkingIsShownAndLeftUnmarked) {
  addAgreement("A001", "REMOVES");
  addPeriod("A001", "01");
  queue("A001", "01");
  EXPECT_EQ(runClosing(), (Lines{"Calendario no Ubicado|Revise", "Proceso NO Terminado Satisfactoriamente |Revise"}));
  EXPECT_EQ(state("A001", "01"), "");
  EXPECT_EQ(marks(), (Lines{"A001/01="}));
}

// Each log shown to the user is a copy under the data folder; only the newest few are kept.
TEST_P(FactPaquetTest, OnlyTheNewestCopiesOfTheShownLogAreKept) {
  fs::path logs = dataFolder() / "logs";
  fs::remove_all(logs);
  fs::create_directories(logs);
  auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (int i = 0; i < 12; ++i) {
    fs::path copy = logs / ("cierre-old" + std::to_string(10 + i) + ".TXT");
    std::ofstream(copy) << "log " << i << "\n";
    fs::last_write_time(copy, old + std::chrono::minutes(i));
  }
  std::ofstream(logs / "notas.TXT") << "not a closing log\n";
  addAgreement("A001", "CLOSE");
  addPeriod("A001", "01");
  queue("A001", "01");
  EXPECT_EQ(runClosing().back(), "Proceso Terminado Satisfactoriamente |OK");
  ASSERT_EQ(shown.size(), 1u);
  std::set<std::string> kept;
  for (const auto& entry : fs::directory_iterator(logs)) kept.insert(entry.path().filename().string());
  std::set<std::string> expected = {fs::path(shown[0]).filename().string(), "notas.TXT"};
  for (int i = 3; i < 12; ++i) expected.insert("cierre-old" + std::to_string(10 + i) + ".TXT");
  EXPECT_EQ(kept, expected);
}

// Runs closing_child over the periods of `agreement`; returns its process id.
pid_t startChild(DbKind kind, const std::string& agreement, const fs::path& policies) {
  // argv needs writable char pointers, so the strings are locals that outlive the spawn call.
  std::string program = QT1CV_CLOSING_CHILD;
  std::string driver = kind == DbKind::PostgreSQL ? "postgres" : "sqlite";
  std::string location = Database::config().location;
  std::vector<char*> argv = {program.data(), driver.data(), location.data(), const_cast<char*>(agreement.c_str()), nullptr};
  ::setenv("QT1CV_POLICY_DIR", policies.c_str(), 1);
  pid_t pid = 0;
  // The child gets its copy of the environment during this call, which is why the policy folder
  // can be unset right after it.
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  ::unsetenv("QT1CV_POLICY_DIR");
  return pid;
}

TEST_P(FactPaquetTest, AKilledRunLeavesEveryPeriodClosedWithItsWritesOrOpenWithout) {
  addAgreement("K001", "SLOW");
  const int periods = 30;
  // Pads to two digits: 7 gives "07" and 30 gives "30". Here the month serves as a key, so values
  // above 12 are fine.
  auto month = [](int i) { return (i < 10 ? "0" : "") + std::to_string(i); };
  for (int i = 1; i <= periods; ++i) addPeriod("K001", month(i));
  // The fixed seed repeats the same series of delays in each run of the test, though where the
  // kill lands still depends on timing.
  std::mt19937 random(12345);
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    pid_t pid = startChild(kind(), "K001", policies);
    // Waits 0 to 119 ms, so that kills fall at different stages of the child's work. Later trials
    // go on with the periods still open.
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 120));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child is reaped by now; reopening the files makes the reads below start afresh after its
    // death.
    Access.CPV.close(), Access.CPV.open();
    Access.VSV.close(), Access.VSV.open();
    for (int i = 1; i <= periods; ++i) {
      bool closed = state("K001", month(i)) == "1";
      // Closed and written must agree, both true or both false. How many periods were closed is
      // left open, as it depends on timing.
      EXPECT_EQ(closed, policyWrote("K001", month(i))) << "period " << month(i);
    }
  }
}

TEST_P(FactPaquetTest, TwoRunsAtOnceNeverCloseOnePeriodTwice) {
  addAgreement("K001", "SLOW");
  for (int i = 1; i <= 9; ++i) addPeriod("K001", "0" + std::to_string(i));
  pid_t a = startChild(kind(), "K001", policies);
  // Started before the first is waited for, so both work through the same nine periods together.
  pid_t b = startChild(kind(), "K001", policies);
  int status = 0;
  ::waitpid(a, &status, 0);
  // Losing a period to the other run is not an error: both children must exit normally with code
  // 0.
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

// Runs each test once per database engine; kind() tells a test which one it has.
INSTANTIATE_TEST_SUITE_P(Db, FactPaquetTest, ::testing::Values(DbKind::SQLite, DbKind::PostgreSQL), dbTestName);

}  // namespace
}  // namespace qt1cv
