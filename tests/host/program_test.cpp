// The qt1cv program itself, started as a user starts it: it finds the module library beside it
// and answers a bad command line with a clear message.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/datamodule/files.h"
#include "runtime/data/database.h"

extern char** environ;

namespace qt1cv {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qt1cv-program-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs build/bin/qt1cv (beside this test program) with its data and configuration in a folder
  // of the test's own; `extraEnv` entries are "NAME=value".
  ProgramRun run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "qt1cv";
    std::vector<std::string> argStore = {program.string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<std::string> envStore = {"QT1CV_DATA_DIR=" + dir_.string(), "QT1CV_CONFIG_DIR=" + dir_.string()};
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("QT1CV_", 0) != 0) envStore.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : argStore) argv.push_back(a.data());
    for (auto& e : envStore) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun r;
    if (rc != 0) {
      r.err = "cannot start " + program.string();
      return r;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  fs::path dir_;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(ProgramTest, FindsTheModuleLibraryBesideItAndListsItsEntries) {
  ProgramRun r = run({"--list"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r.out, "QT1CV:INIT@F10ERRORCLASS8INICLASS\n")) << r.out;
  EXPECT_TRUE(has(r.out, "QT1CV:KILL@F\n")) << r.out;
}

TEST_F(ProgramTest, AMissingLibraryIsNamed) {
  ProgramRun r = run({"--list"}, {"QT1CV_LIBRARY=" + (dir_ / "none" / "libqt1cv.so").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.err, "libqt1cv.so does not exist")) << r.err;
}

TEST_F(ProgramTest, ABadCommandLineEndsWithStatus2AndPointsToTheHelp) {
  ProgramRun r = run({"--database", "a.db", "--postgres", "dbname=x"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(has(r.err, "qt1cv: --database and --postgres name two databases")) << r.err;
  EXPECT_TRUE(has(r.err, "qt1cv --help")) << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_FALSE(fs::exists(dir_ / "a.db"));
}

TEST_F(ProgramTest, ADatabaseThatCannotBeOpenedIsNamedAndNothingElseHappens) {
  fs::path db = dir_ / "missing-folder" / "qt1cv.db";
  ProgramRun r = run({"--database", db.string(), "--script", "/dev/null"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.err, "cannot open the database " + db.string())) << r.err;
}

// A clerk's road through the agreement master, played by a script against the real program on
// the demo data: add an agreement (its third party through the lookup), change it, delete it.
TEST_F(ProgramTest, AScriptAddsChangesAndDeletesAnAgreement) {
  fs::path script = dir_ / "agreement.txt";
  std::ofstream(script) << R"(wait "Convenios de Facturacion"
press ?Insert:3
wait "Registro Convenios de Facturacion"
expect ?CNV:ESTADO "C"
expect ?CNV:POLITICA "OLQCV"
expect ?CNV:FECHA_FIN "31.12.9999"
type ?CNV:CONVENIO "C900"
type ?CNV:DESCRIPCION "Aseo Sede Norte"
type ?CNV:IDTERCERO "8001"
wait "Terceros"
choose ?Browse:1 1
press ?Select:2
wait "Registro Convenios de Facturacion"
expect ?CNV:IDTERCERO "800123456"
press ?OK
wait "Convenios de Facturacion"
type ?CNV:CONVENIO "C900"
expect-row ?Browse:1 4 "C900" "Aseo Sede Norte"
press ?Change:3
wait "Registro Convenios de Facturacion"
type ?CNV:DESCRIPCION "Aseo Sede Sur"
press ?OK
wait "Convenios de Facturacion"
expect-row ?Browse:1 4 "C900" "Aseo Sede Sur"
press ?Delete:3
wait "Registro Convenios de Facturacion"
expect ?CNV:DESCRIPCION "Aseo Sede Sur"
press ?OK
wait "Convenios de Facturacion"
press ?Close
)";
  ProgramRun r = run({"--demo", "--procedure", "QT1CV:BRWCNV@F", "--script", script.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "Terceros")) << r.out;
  // The agreement is gone from the database; the demo agreements are still there.
  Database::configure({DatabaseConfig::Kind::SQLite, (dir_ / "qt1cv.db").string()});
  Access.CNV.open();
  CNV.CONVENIO = "C900";
  EXPECT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Notify);
  CNV.CONVENIO = "C001";
  EXPECT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Benign);
  Access.CNV.close();
  Database::closeThreadConnection();
}

// Another clerk changes the agreement on a connection of its own while the form is open: the
// first "Aceptar" is refused and shows that clerk's description beside the form's own note; the
// second saves both.
TEST_F(ProgramTest, AScriptedSaveAfterAnotherClerksChangeKeepsBothChanges) {
  fs::path script = dir_ / "other-clerk.txt";
  std::ofstream(script) << R"(wait "Registro Convenios de Facturacion"
type ?CNV:OBSERVACIONES "Nota de A"
sql "UPDATE CNV SET DESCRIPCION = 'Descripcion de B' WHERE CONVENIO = 'C001'"
press ?OK
expect-message "Otro usuario modifico este registro despues de abrirlo. Se muestran sus cambios junto a los suyos: revise y pulse Aceptar para grabar."
answer Ok
expect ?CNV:DESCRIPCION "Descripcion de B"
expect ?CNV:OBSERVACIONES "Nota de A"
press ?OK
sql "SELECT DESCRIPCION, OBSERVACIONES FROM CNV WHERE CONVENIO = 'C001'"
)";
  ProgramRun r = run({"--demo", "--procedure", "QT1CV:FRMCNV@F", "--fetch", "CNV=C001", "--request", "change",
                      "--script", script.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "   | Descripcion de B | Nota de A |\n")) << r.out;
  EXPECT_TRUE(has(r.out, "# QT1CV:FRMCNV@F (change): GlobalResponse 1 completed\n")) << r.out;
}

// The module's procedures called as their callers call them: the form with the agreement
// positioned and the change request, then the select list on the same thread, each response shown.
TEST_F(ProgramTest, AScriptedRunPositionsTheAgreementCallsProceduresWithRequestsAndShowsTheirResponses) {
  fs::path script = dir_ / "calls.txt";
  std::ofstream(script) << R"(wait "Registro Convenios de Facturacion"
expect ?CNV:CONVENIO "C002"
expect ?CNV:DESCRIPCION "Personal de Apoyo Colegio Los"
press ?Cancel
wait "Selecion de Convenios"
expect-shown ?Select:2
choose ?Browse:1 3
press ?Select:2
)";
  ProgramRun r = run({"--demo", "--procedure", "QT1CV:FRMCNV@F", "--fetch", "CNV=C002", "--request", "change",
                      "--procedure", "QT1CV:SLCCNV@F", "--request", "select", "--fetch", "CNV=C001", "--script",
                      script.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "# QT1CV:FRMCNV@F (change): GlobalResponse 2 cancelled\n")) << r.out;
  EXPECT_TRUE(has(r.out, "# QT1CV:SLCCNV@F (select): GlobalResponse 1 completed, chose CNV=C003\n")) << r.out;
}

// The calendar procedures as their callers call them: the calendar of the positioned agreement
// to select a period, then the agreement select of one period with its three parameters.
TEST_F(ProgramTest, TheCalendarOfAnAgreementAndTheSelectOfAPeriodAreCalledWithTheirBuffersAndParameters) {
  fs::path script = dir_ / "calendar.txt";
  std::ofstream(script) << R"(wait "Calendarios de Proceso"
expect ?CNV:CONVENIO "C002"
expect-shown ?Select:2
choose ?Browse:1 2
press ?Select:2
wait "Selecion de Convenios"
choose ?Browse:1 3
press ?Select:2
)";
  ProgramRun r = run({"--demo", "--procedure", "QT1CV:BRWCPVCVN@F", "--fetch", "CNV=C002", "--request", "select",
                      "--procedure", "QT1CV:SLCCNVAB@Fsbsbsb", "--request", "select", "--arg", "2024", "--arg", "02",
                      "--arg", "01", "--script", script.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "# QT1CV:BRWCPVCVN@F (select): GlobalResponse 1 completed, chose CNV=C002 CPV=C002,2024,02,01\n"))
      << r.out;
  EXPECT_TRUE(has(r.out, "# QT1CV:SLCCNVAB@Fsbsbsb (select): GlobalResponse 1 completed, chose CNV=C003")) << r.out;
}

// The journal of a run that opens the agreement form: the siblings started with the host's
// managers, the form's rights check with KRF:PROCESO set, its file settings and control-rule
// switch, then the siblings stopped, each in the order it was called.
TEST_F(ProgramTest, TheJournalListsTheCallsOfAFormsOpeningInTheirOrder) {
  fs::path script = dir_ / "form.txt", journal = dir_ / "journal.txt";
  std::ofstream(script) << "wait \"Registro Convenios de Facturacion\"\npress ?Cancel\n";
  ProgramRun r = run({"--demo", "--journal", journal.string(), "--procedure", "QT1CV:FRMCNV@F", "--fetch", "CNV=C001",
                      "--request", "change", "--script", script.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::vector<std::string> lines;
  std::istringstream in(slurp(journal));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<std::string> expected{"QT1CV:INIT(host, host)"};
  for (const char* sibling : {"QTCOMUN", "QTCO2", "QF55", "QDOC", "QTC03", "QTLQ", "QTNOM", "QTPL", "PWLC0", "PWLC2"})
    expected.push_back(std::string(sibling) + ":INIT(host, host)");
  std::string user = lines.size() > 11 ? lines[11].substr(10, lines[11].find('"', 10) - 10) : "";
  expected.push_back("O_VERIFI(\"" + user + "\", \"QT1CV\", \"Qt1cv:frmCNV\") KRF:PROCESO=\"Qt1cv:frmCNV\"");
  expected.push_back("LEERSFL(\"CNV\", 0)");
  expected.push_back("LEERSPR(\"QT1CV\", \"Qt1cv:frmCNV\")");
  // The window's life, and the module's shutdown after it.
  expected.push_back("WINDOW:OPEN(\"Registro Convenios de Facturacion\") thread 1");
  expected.push_back("WINDOW:CLOSE(\"Registro Convenios de Facturacion\") thread 1");
  expected.push_back("QT1CV:KILL()");
  for (const char* sibling : {"QTCOMUN", "QTCO2", "QF55", "QDOC", "QTC03", "QTLQ", "QTNOM", "QTPL", "PWLC0", "PWLC2"})
    expected.push_back(std::string(sibling) + ":KILL()");
  // Every expected line, in this order (other calls may come between them).
  auto at = lines.begin();
  for (const auto& line : expected) {
    at = std::find(at, lines.end(), line);
    ASSERT_NE(at, lines.end()) << "missing or out of order: " << line << "\n" << slurp(journal);
  }
  EXPECT_EQ(lines.front(), expected.front());
  EXPECT_EQ(lines.back(), expected.back());
  EXPECT_EQ(fs::status(journal).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// The concept select and the agreement's structure called as the hub and the forms of an
// agreement's lines call them: the agreement positioned, the select request, each response shown.
TEST_F(ProgramTest, TheConceptSelectAndTheAgreementsStructureRunOnThePositionedAgreement) {
  fs::path script = dir_ / "concepts.txt";
  std::ofstream(script) << R"(wait "Conceptos por Convenios"
expect ?CNV:CONVENIO "C002"
choose ?Browse:1 3
press ?Select
wait "Estructura Administrativa por Convenio"
expect ?CNV:CONVENIO "C001"
press ?Close
)";
  ProgramRun r = run({"--demo", "--procedure", "QT1CV:SLCCPTVCNV@F", "--fetch", "CNV=C002", "--request", "select",
                      "--procedure", "QT1CV:BRWCCOVCNV@F", "--fetch", "CNV=C001", "--script", script.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "# QT1CV:SLCCPTVCNV@F (select): GlobalResponse 1 completed, chose CNV=C002 CPT=0300 CPTV=C002,0300\n")) << r.out;
  EXPECT_TRUE(has(r.out, "# QT1CV:BRWCCOVCNV@F (none): GlobalResponse 2 cancelled\n")) << r.out;
}

// A clerk's road through the quotes of an agreement, played against the real program on the demo
// data: a quote line recorded from the management window, the budget generated and approved (the
// agreement leaves quotation), then, in the window opened again, the budget deleted.
TEST_F(ProgramTest, AScriptRecordsAQuoteLineGeneratesApprovesAndDeletesTheBudgetOfAnAgreement) {
  fs::path script = dir_ / "quote.txt";
  std::ofstream(script) << R"(wait "Gestion para el  Convenio"
expect ?CNV:CONVENIO "C001"
expect-shown ?Button1:2
expect-hidden ?Button1:4
press ?Button1
wait "Cotizaciones para el Convenio"
press ?Insert:3
wait "Registro de Cotizaciones para el convenio"
expect ?CNVZ:DESCRIPCION "Cargos para el convenio C001"
type ?CNVZ:CODIGOTIPO "OPERARIO"
press ?OK
wait "Cotizaciones para el Convenio"
expect-rows ?Browse:1 6
press ?Close
wait "Gestion para el  Convenio"
press ?Button1:2
expect-hidden ?Button1:2
expect-shown ?Button1:3
expect-shown ?Button1:4
expect-shown ?Button10
sql "SELECT COUNT(*) > 0 FROM PTOM WHERE PRESUPUESTO = 'C001'"
press ?Button1:4
expect-hidden ?Button1:3
expect-hidden ?Button1:4
expect-hidden ?Button10
sql "SELECT ESTADO FROM CNV WHERE CONVENIO = 'C001'"
press ?Close
wait "Gestion para el  Convenio"
expect-shown ?Button10
press ?Button10
expect-message "Existe Presupuesto Generado - Borrar y Continuar ?"
answer Ok
expect-shown ?Button1:2
press ?Close
)";
  ProgramRun r = run({"--demo", "--procedure", "QT1CV:WINGESTIONCNV@F", "--fetch", "CNV=C001", "--procedure",
                      "QT1CV:WINGESTIONCNV@F", "--fetch", "CNV=C001", "--script", script.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "   | 1 |\n")) << "lines were generated\n" << r.out;
  EXPECT_TRUE(has(r.out, "   | A |\n")) << "the approved agreement\n" << r.out;
  Database::configure({DatabaseConfig::Kind::SQLite, (dir_ / "qt1cv.db").string()});
  Access.PTOM.open();
  EXPECT_EQ(Access.PTOM.records(), 0) << "the budget was deleted";
  Access.CNVZ.open();
  EXPECT_EQ(Access.CNVZ.records(), 6) << "the demo's five items and the recorded line";
  for (FileManager* f : {&Access.PTOM, &Access.CNVZ}) f->close();
  Database::closeThreadConnection();
}

// The agreement quote engine called from the command line on the demo data: the budget of C001
// is generated (option 2) and read back from the database line by line; then a second program
// run deletes it (option 5), its question answered by the script.
TEST_F(ProgramTest, TheQuoteEngineWritesAndDeletesTheBudgetOfTheDemoAgreement) {
  fs::path empty = dir_ / "none.txt";
  std::ofstream(empty) << "# the engine opens no window\n";
  ProgramRun r = run({"--demo", "--procedure", "O_COTIZAR@FsbUcsbUc", "--arg", "N", "--arg", "2", "--arg", "C001",
                      "--arg", "0", "--script", empty.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "# O_COTIZAR@FsbUcsbUc (none): GlobalResponse 0")) << r.out;

  // Item 1 (6 x 2,100,000 with grouping AG01), item 2 (20 x 19,000, IVA 19 %) and item 3
  // (3,500,000, IVA 19 %), each shared over the agreement's three periods of 2024.
  struct Expected {
    const char* kind;
    const char* conceptCode;
    const char* code;
    double value;
  };
  const std::vector<Expected> perPeriod{
      {"0", "0001", "ASEADORA", 4200000}, {"1", "0400", "ASEADORA", 349860}, {"1", "0401", "ASEADORA", 349860},
      {"1", "0402", "ASEADORA", 175140},  {"0", "0010", "INS001", 126667},   {"4", "0200", "INS001", 24067},
      {"0", "0020", "SRV01", 1166667},    {"4", "0200", "SRV01", 221667},
  };
  std::multiset<std::string> expected;
  for (const char* month : {"01", "02", "03"})
    for (const Expected& e : perPeriod)
      expected.insert(std::string(e.kind) + " " + e.conceptCode + " " + e.code + " 2024/" + month + "/01 " +
                      std::to_string(static_cast<long>(e.value)));
  auto budget = [&] {
    Database::configure({DatabaseConfig::Kind::SQLite, (dir_ / "qt1cv.db").string()});
    std::multiset<std::string> lines;
    auto st = Database::connection().prepare(
        "SELECT TP_NOVEDAD, CONCEPTO, CODIGO, ANO, MES, PRD, VALOR, CONVENIO FROM PTOM WHERE PRESUPUESTO = 'C001'");
    while (st->step()) {
      auto text = [&](int i) { return valueToText(st->column(i)); };
      EXPECT_EQ(text(7), "C001");
      lines.insert(text(0) + " " + text(1) + " " + text(2) + " " + text(3) + "/" + text(4) + "/" + text(5) + " " +
                   std::to_string(static_cast<long>(valueToReal(st->column(6)))));
    }
    st.reset();
    Database::closeThreadConnection();
    return lines;
  };
  EXPECT_EQ(budget(), expected);

  fs::path confirm = dir_ / "confirm.txt";
  std::ofstream(confirm) << "expect-message \"Existe Presupuesto Generado - Borrar y Continuar ?\"\nanswer Ok\n";
  r = run({"--procedure", "O_COTIZAR@FsbUcsbUc", "--arg", "N", "--arg", "5", "--arg", "C001", "--arg", "0", "--script",
           confirm.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(budget().empty());
}

// The closing window run from the command line with its queue filled there: the demo agreement's
// open February is closed by its policy and the queue freed; then a closed period and one without
// a calendar are refused, and the queue is kept.
TEST_F(ProgramTest, TheClosingRunsOverThePeriodsTheCommandLineQueues) {
  fs::path script = dir_ / "closing.txt";
  // The policy's run log goes to the desktop, which has no program for it here.
  std::ofstream(script) << R"(wait "Proceso de Cierre de los Convenios"
press ?Ok
answer Ok
expect-message "Proceso Terminado Satisfactoriamente "
answer Ok
wait "Proceso de Cierre de los Convenios"
press ?Ok
expect-message "Diligencie campos de la Pantalla"
answer Ok
wait "Proceso de Cierre de los Convenios"
press ?Cancel
)";
  ProgramRun r = run({"--demo", "--procedure", "QT1CV:FACTPAQUET@F", "--close-period", "C002,2024,02,01", "--script",
                      script.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Database::configure({DatabaseConfig::Kind::SQLite, (dir_ / "qt1cv.db").string()});
  auto st = Database::connection().prepare("SELECT CONVENIO, MES, ESTADO FROM CPV WHERE ANO = '2024' AND ESTADO = '1'");
  std::set<std::string> closed;
  while (st->step()) closed.insert(valueToText(st->column(0)) + "/" + valueToText(st->column(1)));
  st.reset();
  Database::closeThreadConnection();
  EXPECT_EQ(closed, (std::set<std::string>{"C001/01", "C002/02"}));  // C001's January came closed

  std::ofstream(script) << R"(wait "Proceso de Cierre de los Convenios"
press ?Ok
expect-message "Calendario Cerrado"
answer Ok
expect-message "Calendario no Ubicado"
answer Ok
expect-message "Proceso NO Terminado Satisfactoriamente "
answer Ok
wait "Proceso de Cierre de los Convenios"
press ?Cancel
)";
  r = run({"--procedure", "QT1CV:FACTPAQUET@F", "--close-period", "C001,2024,01,01", "--close-period",
           "C002,2024,05,01", "--script", script.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The queue kept, each entry with its mark: neither period was closed by this run.
  EXPECT_TRUE(has(r.out, "GlobalResponse 2 cancelled\n# GLO:QCNV 1: C001,2024,01,01 ESTADO \"\"\n"
                         "# GLO:QCNV 2: C002,2024,05,01 ESTADO \"\"\n"))
      << r.out;
}

// The journal of a closing run: the module's start, the variables read, the window and each
// message box with the button that answered it, the window closed before the module stops. The
// globals given are set before the call and those asked for shown after it; the freed queue
// is shown empty.
TEST_F(ProgramTest, TheJournalShowsTheModulesLifeItsWindowsAndMessagesAroundTheCalls) {
  fs::path script = dir_ / "closing.txt", journal = dir_ / "journal.txt";
  std::ofstream(script) << R"(wait "Proceso de Cierre de los Convenios"
press ?Ok
answer Ok
expect-message "Proceso Terminado Satisfactoriamente "
answer Ok
wait "Proceso de Cierre de los Convenios"
press ?Cancel
)";
  ProgramRun r = run({"--demo", "--journal", journal.string(), "--procedure", "QT1CV:FACTPAQUET@F", "--close-period",
                      "C002,2024,02,01", "--global", "GLO:CONVENIO=C002", "--global", "GLO:NOMBRE=Cierre de prueba",
                      "--show-global", "GLO:CONVENIO", "--show-global", "GLO:NOMBRE", "--show-global", "GLO:TREG",
                      "--script", script.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "# QT1CV:FACTPAQUET@F (none): GlobalResponse 2 cancelled, GLO:CONVENIO=\"C002\" "
                         "GLO:NOMBRE=\"Cierre de prueba\" GLO:TREG=0\n# GLO:QCNV: empty\n"))
      << r.out;
  std::vector<std::string> lines;
  std::istringstream in(slurp(journal));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "QT1CV:INIT(host, host)");
  auto at = lines.begin();
  for (const std::string& line :
       {std::string("QTCOMUN:INIT(host, host)"),
        std::string("LEERVSV(\"Qtlg:NativaMCH\", 0, \"Exportacion Nativa 1-TArvelon,2-GregPlain\", \"Numerica\", \"\")"),
        std::string("WINDOW:OPEN(\"Proceso de Cierre de los Convenios\") thread 1"),
        std::string("MESSAGE(\"Proceso Terminado Satisfactoriamente \", \"OK\") answered Ok thread 1"),
        std::string("WINDOW:CLOSE(\"Proceso de Cierre de los Convenios\") thread 1"), std::string("QT1CV:KILL()"),
        std::string("QTCOMUN:KILL()")}) {
    at = std::find(at, lines.end(), line);
    ASSERT_NE(at, lines.end()) << "missing or out of order: " << line << "\n" << slurp(journal);
  }
}

// "Aceptar" and then "Cancelar" typed ahead in the duplication window: the run finds "Cancelar"
// waiting, copies the first receiver whole and stops before the second.
TEST_F(ProgramTest, CancelTypedAheadOfTheDuplicationStopsItAfterTheFirstReceiver) {
  fs::path script = dir_ / "duplication.txt";
  std::ofstream(script) << R"(wait "Duplicacion de Convenios"
type ?loc:VrbIni "C001"
type ?loc:VrbFnl "C002"
type ?LOC:CNV_H "C003"
press ?LOC:DUPCPV
type ?LOC:CPTV_D "0001"
type ?LOC:CPTV_H "0200"
type-ahead press ?BtnAcp ; press ?Cancel
sql "SELECT CONVENIO, COUNT(*) FROM CPTV WHERE CONVENIO IN ('C002', 'C003') GROUP BY CONVENIO ORDER BY CONVENIO"
)";
  ProgramRun r = run({"--demo", "--procedure", "QT1CV:WNDDUPCNV@F", "--script", script.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // Each had three concepts of its own; C002 received C001's three.
  EXPECT_TRUE(has(r.out, "sql: 2 rows\n   | C002 | 6 |\n   | C003 | 3 |\n")) << r.out;
  EXPECT_TRUE(has(r.out, "-> \"Se Duplicaron 3 Registros de Variables d\"\n   closed \"Duplicacion de Convenios\"\n"))
      << r.out;
}

// The sort header of the trade lookup played from a script: a click sorts by a column and a
// second reverses it, Ctrl+click adds a column, a press released outside the header changes
// nothing, Shift+click clears the sort; the transcript shows the headers' marks.
TEST_F(ProgramTest, AScriptClicksTheSortHeaderAndTheTranscriptShowsItsMarks) {
  fs::path script = dir_ / "header.txt";
  std::ofstream(script) << R"(wait "Consulta de Oficios"
click-header ?Browse:1 2
expect-row ?Browse:1 1 CAFETERIA
click-header ?Browse:1 "Descripción"
expect-row ?Browse:1 1 SUPERVISOR
click-header ?Browse:1 1 ctrl
drag-header ?Browse:1 1 outside shift
drag-header ?Browse:1 2 3
expect-row ?Browse:1 1 SUPERVISOR
click-header ?Browse:1 1 shift
close
)";
  ProgramRun r = run({"--demo", "--procedure", "QT1CV:SLCOFI@F", "--request", "select", "--script", script.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const char* shown : {"2> click-header ?Browse:1 2\n   ?Browse:1: columns: Oficio | Descripción[+] | ",
                            "4> click-header ?Browse:1 \"Descripción\"\n   ?Browse:1: columns: Oficio | Descripción[-] | ",
                            "6> click-header ?Browse:1 1 ctrl\n   ?Browse:1: columns: Oficio[+2] | Descripción[-1] | ",
                            "7> drag-header ?Browse:1 1 outside shift\n8> drag-header ?Browse:1 2 3\n9> ",
                            "10> click-header ?Browse:1 1 shift\n   ?Browse:1: columns: Oficio | Descripción | "})
    EXPECT_TRUE(has(r.out, shown)) << shown << "\n" << r.out;
}

// A scripted run's procedure thread starts as every procedure thread does, the general
// parameters loaded: the labour relation of the general parameters asks for the benefit factor,
// which keeps its value when the assignment is saved.
TEST_F(ProgramTest, AScriptedRunsProcedureFindsTheGeneralParameters) {
  fs::path script = dir_ / "assignment.txt";
  std::ofstream(script) << R"(wait "Empleados por Convenio"
press ?Insert:3
wait "Insertando Empleados por Convenios"
type ?EMPV:EMPLEADO "1010"
tab ?CurrentTab 2
type ?EMPV:REL_LABORAL "01"
expect-shown ?EMPV:FACT_PREST
expect ?EMPV:FACT_PREST "  1.00"
press ?OK
wait "Empleados por Convenio"
press ?Close
)";
  ProgramRun r = run({"--demo", "--procedure", "QT1CV:BRWEMPV@F", "--fetch", "CNV=C002", "--script", script.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Database::configure({DatabaseConfig::Kind::SQLite, (dir_ / "qt1cv.db").string()});
  auto st = Database::connection().prepare("SELECT FACT_PREST FROM EMPV WHERE EMPLEADO = '1010' AND CONVENIO = 'C002'");
  ASSERT_TRUE(st->step());
  EXPECT_EQ(valueToText(st->column(0)), "1");
  st.reset();
  Database::closeThreadConnection();
}

// The module whole, as a clerk goes through it on the demo data: from the frame's concepts to a
// new concept's agreement lookup and the hub of the agreement chosen there (its concepts button
// off), each window the hub opens; the hub from the agreement browse (concepts on); then the
// duplication of an agreement's calendar and concepts onto two others.
TEST_F(ProgramTest, AScriptedRunGoesFromTheFrameToTheHubAndEveryWindowItOpensThenDuplicatesAnAgreement) {
  fs::path script = dir_ / "module.txt";
  std::ofstream(script) << R"(wait "Application"
menu "Facturacion" "Conceptos"
wait "Conceptos por Convenios"
press ?Insert:3
wait "Registro de Conceptos por Convenios"
press ?CallLookup:4
wait "Convenios de Facturacion"
choose ?Browse:1 2
press ?Button7
wait "Datos Complementarios del Convenio"
expect ?CNV:CONVENIO "C002"
expect-disabled ?Button2
expect-hidden ?Button1:2
press ?Button1
wait "Calendarios de Proceso"
expect ?CNV:CONVENIO "C002"
press ?Close
wait "Datos Complementarios del Convenio"
press ?Button5
wait "Estructura Administrativa por Convenio"
expect ?CNV:CONVENIO "C002"
press ?Close
wait "Datos Complementarios del Convenio"
press ?Button3
wait "Empleados por Convenio"
expect ?CNV:CONVENIO "C002"
press ?Close
wait "Datos Complementarios del Convenio"
press ?Close
wait "Convenios de Facturacion"
press ?Close
wait "Registro de Conceptos por Convenios"
press ?Cancel
wait "Conceptos por Convenios"
press ?Close
wait "Application"
menu "&Archivo" "S&alir"
wait "Convenios de Facturacion"
choose ?Browse:1 3
press ?Button7
wait "Datos Complementarios del Convenio"
expect ?CNV:CONVENIO "C003"
expect-enabled ?Button2
press ?Button2
wait "Conceptos por Convenios"
expect ?CNV:CONVENIO "C003"
press ?Close
wait "Datos Complementarios del Convenio"
press ?Close
wait "Convenios de Facturacion"
press ?Close
wait "Duplicacion de Convenios"
type ?loc:VrbIni "C001"
type ?loc:VrbFnl "C002"
type ?LOC:CNV_H "C003"
press ?CallLookup:3
wait "Calendarios de Facturación"
choose ?Browse:1 1
press ?Select:2
wait "Duplicacion de Convenios"
press ?CallLookup:4
wait "Calendarios de Facturación"
scroll ?Browse:1 bottom
press ?Select:2
wait "Duplicacion de Convenios"
type ?LOC:CPTV_D "0001"
type ?LOC:CPTV_H "0200"
expect-shown ?BtnAcp
press ?BtnAcp
sql "SELECT CONCEPTO FROM CPTV WHERE CONVENIO = 'C003' ORDER BY CONCEPTO"
)";
  ProgramRun r = run({"--demo", "--procedure", "QT1CV:FRAME@F", "--procedure", "QT1CV:BRWCNV@F", "--procedure",
                      "QT1CV:WNDDUPCNV@F", "--script", script.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "# QT1CV:WNDDUPCNV@F (none): GlobalResponse 2 cancelled\n")) << r.out;
  // The six progress texts of each receiver, shown although the window closed in the same step.
  std::string run = r.out.substr(r.out.find("> press ?BtnAcp"));
  std::size_t at = 0;
  for (const char* text : {"Un momento por favor..... Duplicando Cal", "Se Duplicaron 0 Registros de Calendarios",
                           "Un momento por favor..... Duplicando Con", "Se Duplicaron 3 Registros de Conceptos P",
                           "Un momento por favor..... Duplicando Var", "Se Duplicaron 3 Registros de Variables d",
                           "Un momento por favor..... Duplicando Cal", "Se Duplicaron 0 Registros de Calendarios",
                           "Un momento por favor..... Duplicando Con", "Se Duplicaron 2 Registros de Conceptos P",
                           "Un momento por favor..... Duplicando Var", "Se Duplicaron 4 Registros de Variables d"}) {
    at = run.find(std::string("in \"Duplicacion de Convenios\": ?LOC:DSCPRC: \"") , at);
    ASSERT_NE(at, std::string::npos) << text << "\n" << run;
    at = run.find(std::string("-> \"") + text + "\"\n", at);
    ASSERT_NE(at, std::string::npos) << text << "\n" << run;
  }
  EXPECT_LT(at, run.find("closed \"Duplicacion de Convenios\"")) << run;
  // C003 kept its own concepts and received C001's of the range.
  EXPECT_TRUE(has(r.out, "sql: 5 rows\n   | 0001 |\n   | 0002 |\n   | 0010 |\n   | 0020 |\n   | 0200 |\n")) << r.out;
}

}  // namespace
}  // namespace qt1cv
