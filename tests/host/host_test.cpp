// The host run as a user runs it: the database, the sign-on, the module's start-up and shutdown,
// a procedure by its exported name, a scripted run on the test display and the administration.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "host/fake_module.h"
#include "host/host.h"
#include "host/module_library.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/krf.h"
#include "platform/framework/tables.h"
#include "runtime/data/database.h"
#include "support/db_fixture.h"

namespace qt1cv::host {
namespace {

using Calls = std::vector<std::string>;

// What one call of the host left behind: the exit status and everything it wrote to each stream,
// kept apart so that a test can tell a transcript or result (out) from a message (err).
struct HostRun {
  int status = 0;
  std::string out, err;
};

// The host is called in this process, not started as a program of its own. The sign-on's results
// and the record buffers can therefore be read straight after a run, as the tests do with KRF, GLO
// and CNV.
class HostTest : public DbTest {
 protected:
  // The base goes first, and the configuration folder is then pointed at this test's temporary
  // folder, so that the run does not use the settings of the account that runs the tests.
  void SetUp() override {
    DbTest::SetUp();
    ::setenv("QT1CV_CONFIG_DIR", tempDir().c_str(), 1);
    // The recorded calls outlive a test, so without this a comparison of the whole list would also
    // see the calls of the test before.
    test::clearFakeCalls();
  }

  // Runs the host over this test's database with the fake module; `script` is standard input.
  HostRun host(const std::vector<std::string>& args, const std::string& script = {}) {
    // Arguments that parseOptions refuses throw UsageError from here and never become a status.
    // The tests below that expect kExitUsage therefore meet a refusal made later, inside runHost.
    HostOptions o = parseOptions(args);
    // Overrides whatever the arguments say about the database, so every run works on the one the
    // fixture prepared and no test has to name it.
    o.database = Database::config();
    std::ostringstream out, err;
    std::istringstream in(script);
    HostRun r;
    // The streams are given in the order out, err, in. The table of exports takes the place of a
    // library on disk.
    r.status = runHost(o, {out, err, in}, {.exports = test::fakeExports});
    r.out = out.str();
    r.err = err.str();
    return r;
  }

  // The script arrives through standard input, which is what "-" after --script means. Further
  // options go behind it, so {"--timeout", "0.3"} gives the arguments "--script - --timeout 0.3".
  HostRun script(const std::string& text, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--procedure", "QT1CV:TESTWIN@F", "--script", "-"};
    args.insert(args.end(), more.begin(), more.end());
    return host(args, text);
  }

  // Registers users directly in the framework's table, as an earlier administrator would have.
  static void registerUser(const std::string& user, bool admin) {
    // The record buffer is shared and keeps its last values. It is cleared before it is filled, so
    // that nothing from a user registered earlier goes into the new record.
    auto& f = krf::frameworkFiles();
    f.users.clear();
    f.users.USUARIO = user;
    f.users.GRUPO = admin ? "ADM" : "CAJA";
    f.users.ADMIN = admin ? 1 : 0;
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test runs
    // on.
    ASSERT_EQ(f.usersFile.tryInsert(), Level::Benign);
  }

  // The name the host is expected to sign on with. It depends on the database: the server's
  // session user on PostgreSQL, the account of the running process otherwise.
  std::string expectedUser() const {
    if (kind() == DbKind::PostgreSQL) return "postgres";  // the session user of the test cluster
    return ::getpwuid(::geteuid())->pw_name;
  }
};

// A plain search for a fragment, so the tests hold to the telling part of a message and not its
// whole wording. An empty part is found in any text, so it would prove nothing.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ----- over both databases: the sign-on -----

using SignOnTest = HostTest;

// No user is registered beforehand, and that is the condition for this rule: the run itself makes
// the signed-on user the administrator.
TEST_P(SignOnTest, TheFirstUserOfANewDatabaseIsItsAdministratorWithEveryRight) {
  HostRun r = host({"--procedure", "QT1CV:QUIET@F", "--script", "-"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(KRF.USUARIO.clip(), expectedUser());
  EXPECT_TRUE(krf::currentUserIsAdmin());
  // O_VERIFI leaves the rights it found in the KRF.A_ fields, so it has to be called before the
  // next line reads them.
  ASSERT_TRUE(O_VERIFI(expectedUser(), krf::kApplication, "Qt1cv:BrwCNV"));
  // Each flag is 0 or 1, so a sum of 3 means that adding, changing and deleting are all granted.
  EXPECT_EQ(KRF.A_ADI + KRF.A_MOD + KRF.A_BOR, 3);
}

// The other user must be registered first. With nobody registered, the test above shows that the
// host would take this user as the administrator instead of refusing.
TEST_P(SignOnTest, AnUnregisteredUserIsRefusedAndTheModuleIsNotStarted) {
  registerUser("otro", true);
  HostRun r = host({"--procedure", "QT1CV:QUIET@F", "--script", "-"});
  EXPECT_EQ(r.status, kExitFailed);
  EXPECT_TRUE(has(r.err, "El usuario " + expectedUser() + " no esta registrado en QT1CV")) << r.err;
  // The refusal also has to give the option that would register this very user, name included.
  EXPECT_TRUE(has(r.err, "--add-user " + expectedUser() + " --group")) << r.err;
  // An empty list means that not even INIT was called: the sign-on comes before the module's
  // start-up.
  EXPECT_EQ(test::fakeCalls(), Calls{});
}

// The alias gives this suite a name of its own on the same fixture. That lets it run over both
// databases, while the suites below are instantiated on SQLite alone.
QT1CV_INSTANTIATE_DB_SUITE(SignOnTest);

// ----- on the embedded database -----

#define QT1CV_INSTANTIATE_SQLITE_SUITE(suite) \
  INSTANTIATE_TEST_SUITE_P(Db, suite, ::testing::Values(::qt1cv::DbKind::SQLite), ::qt1cv::dbTestName)

using ProcedureTest = HostTest;

// A procedure is found whatever the case of its name and also without the suffix from "@" on, so
// the three spellings must reach the same entry. "INIT host" shows that the start-up entry
// received both managers.
TEST_P(ProcedureTest, TheModuleStartsWithTheHostsManagersRunsTheProcedureByItsNameAndStops) {
  for (const char* name : {"QT1CV:QUIET@F", "qt1cv:quiet@f", "QT1CV:QUIET"}) {
    // Cleared for each spelling, or the second pass would compare its three calls with a list of
    // six.
    test::clearFakeCalls();
    HostRun r = host({"--procedure", name, "--script", "-"});
    EXPECT_EQ(r.status, kExitOk) << name << ": " << r.err;
    EXPECT_EQ(test::fakeCalls(), (Calls{"INIT host", "QUIET", "KILL"})) << name;
  }
}

// Three reasons for a refusal: an unknown name, a missing parameter, and an entry that exists but
// belongs to the module's life cycle. The call is checked against the table of exports before
// INIT, so the list of calls stays empty.
TEST_P(ProcedureTest, AProcedureTheHostCannotRunIsRefusedBeforeTheModuleStarts) {
  struct Case {
    const char* name;
    const char* says;
  };
  // The name in the second case is given without its suffix, yet the message shows the full
  // exported name. The suffix sb stands for the one STRING parameter that was not supplied.
  for (const Case& c : {Case{"QT1CV:NOPE@F", "exports no procedure QT1CV:NOPE@F"},
                        Case{"QT1CV:WITHARGS", "QT1CV:WITHARGS@Fsb takes 1 parameter (STRING); 0 --arg given"},
                        Case{"QT1CV:KILL@F", "start-up or shutdown entry"}}) {
    test::clearFakeCalls();
    HostRun r = host({"--procedure", c.name, "--script", "-"});
    EXPECT_EQ(r.status, kExitFailed) << c.name;
    EXPECT_TRUE(has(r.err, c.says)) << r.err;
    EXPECT_EQ(test::fakeCalls(), Calls{}) << c.name;
  }
}

#ifdef QT1CV_HAVE_QT_DISPLAY
// Without --script the run goes to the Qt display. The two variables are set with an overwrite
// flag of 0, so values already in the environment are kept and the offscreen platform is only the
// fallback.
TEST_P(ProcedureTest, OnTheQtDisplayTheProcedureRunsBetweenStartAndStop) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("XDG_RUNTIME_DIR", tempDir().c_str(), 0);
  HostRun r = host({"--procedure", "QT1CV:QUIET@F"});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(test::fakeCalls(), (Calls{"INIT host", "QUIET", "KILL"}));
}
#else
// Leaving out --script asks for the Qt display, which this build lacks. The refusal must come
// before INIT and not when the first window is opened.
TEST_P(ProcedureTest, WithoutTheQtDisplayTheDefaultDisplayIsRefusedBeforeAnythingStarts) {
  HostRun r = host({"--procedure", "QT1CV:QUIET@F"});
  EXPECT_EQ(r.status, kExitFailed);
  EXPECT_TRUE(has(r.err, "built without the Qt display")) << r.err;
  EXPECT_EQ(test::fakeCalls(), Calls{});
}
#endif

QT1CV_INSTANTIATE_SQLITE_SUITE(ProcedureTest);

using ScriptedRunTest = HostTest;

// Ten steps, one to a line. The test below expects "4> press ?Saludar" and "passed: 10 steps", so
// a step added or removed here changes those texts too.
const char* const kGreeting =
    "wait \"Ventana de Prueba\"\n"
    "expect-hidden ?Oculto\n"
    "type ?Nombre \"Ana Maria\"\n"
    "press ?Saludar\n"
    "expect ?Saludo \"Hola Ana Maria\"\n"
    "press ?Borrar\n"
    "expect-message \"Borrar el saludo ?\"\n"
    "answer Yes\n"
    "expect ?Saludo \"\"\n"
    "press ?Close\n";

TEST_P(ScriptedRunTest, AScriptOpensTypesAnswersAndClosesAWindowWithATranscript) {
  HostRun r = script(kGreeting);
  EXPECT_EQ(r.status, kExitOk) << r.out << r.err;
  EXPECT_EQ(test::fakeCalls(), (Calls{"INIT host", "WINDOW", "KILL"}));
  // Each text is searched for on its own, so this proves that they all appear in the transcript
  // but not in which order.
  for (const char* shown : {"opened \"Ventana de Prueba\"", "?Nombre entry \"\"", "?Oculto button \"Oculto\" [hidden]",
                            "4> press ?Saludar", "?Saludo: \"\" -> \"Hola Ana Maria\"",
                            "message \"Confirmar\": \"Borrar el saludo ?\" [Yes No]",
                            "?Saludo: \"Hola Ana Maria\" -> \"\"", "closed \"Ventana de Prueba\"", "passed: 10 steps"})
    EXPECT_TRUE(has(r.out, shown)) << shown << "\n" << r.out;
}

TEST_P(ScriptedRunTest, TheTranscriptShowsWhatTheUserSeesAndEveryChangeOfAText) {
  // The answer to a date picker is prepared before the press that opens it: step 3 serves step 4,
  // and step 6 serves step 7. Step 8 prepares nothing and is cancelled as well, so the date from
  // step 3 was used only once.
  HostRun r = script(
      "wait \"Ventana de Prueba\"\n"
      "press ?Contar\n"
      "pick-date 15/03/2024\n"
      "press ?Calendario\n"
      "expect ?Fecha \"15/03/2024\"\n"
      "cancel-date\n"
      "press ?Calendario\n"
      "press ?Calendario\n"
      "press ?Help\n"
      "press ?Borrar\n"
      "answer No\n"
      "press ?Close\n");
  EXPECT_EQ(r.status, kExitOk) << r.out << r.err;
  // Several of these texts include the line ends and the number of the next step. They therefore
  // also prove that nothing else was written in between: "2> press ?Contar" must show uno, dos and
  // tres one by one before "3>", not just the last value.
  for (const char* shown :
       {"window \"Ventana de Prueba\" help \"Qt1cv:TestWin\" icon \"PRUEBA.ICO\"\n",
        "?Nombre entry \"\" status \"Nombre del cliente\"\n",
        "columns: Codigo | Del [group Vigencia] [header center] | Valor [right]\n",
        "2> press ?Contar\n   ?Saludo: \"\" -> \"uno\"\n   ?Saludo: \"uno\" -> \"dos\"\n   ?Saludo: \"dos\" -> \"tres\"\n3>",
        "4> press ?Calendario\n   date picker 01/02/2024 -> 15/03/2024\n   ?Fecha: \"01/02/2024\" -> \"15/03/2024\"\n",
        "7> press ?Calendario\n   date picker 15/03/2024 -> cancelled\n8>",
        "8> press ?Calendario\n   date picker 15/03/2024 -> cancelled\n9>", "9> press ?Help\n   help \"Qt1cv:TestWin\"\n",
        "message \"Confirmar\": \"Borrar el saludo ?\" [Yes No] icon question default No\n"})
    EXPECT_TRUE(has(r.out, shown)) << shown << "\n" << r.out;
}

TEST_P(ScriptedRunTest, TheFirstFailedExpectationEndsTheRunWithWhatWasOnScreen) {
  HostRun r = script(
      "wait \"Ventana de Prueba\"\n"
      "type ?Nombre \"Ana Maria\"\n"
      "press ?Saludar\n"
      "expect ?Saludo \"Hola Ana\"\n"
      "press ?Borrar\n");
  EXPECT_EQ(r.status, kExitFailed);
  EXPECT_TRUE(has(r.out, "FAILED line 4 (expect ?Saludo \"Hola Ana\"): ?Saludo shows \"Hola Ana Maria\", not \"Hola Ana\""))
      << r.out;
  EXPECT_TRUE(has(r.out, "On screen:\n   open windows: \"Ventana de Prueba\"")) << r.out;
  // The fifth step is never begun, because a run stops at its first failure.
  EXPECT_FALSE(has(r.out, "5> ")) << r.out;
  EXPECT_TRUE(has(r.err, "failed at line 4")) << r.err;
  // The window is wound up and the module stopped all the same.
  EXPECT_EQ(test::fakeCalls(), (Calls{"INIT host", "WINDOW", "KILL"}));
}

// A hidden control, a control that does not exist and an expectation about a hidden one. These
// count as a failed run (kExitFailed), unlike a step that does not suit the kind of control, which
// ends with kExitUsage further down.
TEST_P(ScriptedRunTest, ActingOnAControlThatIsNotThereOrHiddenFails) {
  for (const char* step : {"press ?Oculto", "type ?Nada \"x\"", "expect-shown ?Oculto"}) {
    HostRun r = script(std::string("wait \"Ventana de Prueba\"\n") + step + "\npress ?Close\n");
    EXPECT_EQ(r.status, kExitFailed) << step;
    EXPECT_TRUE(has(r.out, "FAILED line 2")) << r.out;
  }
}

// The window that opens has another title, so the wait can end only by the timeout. It is set to
// 0.3 seconds to keep the test short, and the report must name the window that was open instead.
TEST_P(ScriptedRunTest, AWindowThatDoesNotOpenEndsTheRunAfterTheTimeout) {
  HostRun r = script("wait \"Otra Ventana\"\n", {"--timeout", "0.3"});
  EXPECT_EQ(r.status, kExitFailed);
  EXPECT_TRUE(has(r.out, "FAILED line 1")) << r.out;
  EXPECT_TRUE(has(r.out, "timed out")) << r.out;
  EXPECT_TRUE(has(r.out, "\"Ventana de Prueba\"")) << r.out;
}

// Every step passes, but nothing closes the window. The run must not count as passed, nor wait for
// ever for the procedure to return.
TEST_P(ScriptedRunTest, AWindowLeftOpenWhenTheScriptEndsFailsTheRun) {
  HostRun r = script("wait \"Ventana de Prueba\"\n", {"--timeout", "0.3"});
  EXPECT_EQ(r.status, kExitFailed);
  EXPECT_TRUE(has(r.out, "FAILED after the last step")) << r.out;
}

TEST_P(ScriptedRunTest, AWindowLeftOpenIsReportedAsAFailureAfterTheLastStep) {
  HostRun r = script("wait \"Ventana de Prueba\"\n", {"--timeout", "0.3"});
  EXPECT_TRUE(has(r.err, "failed after the last step: ")) << r.err;
  EXPECT_FALSE(has(r.err, "failed at after")) << r.err;
}

TEST_P(ScriptedRunTest, AScriptFileThatIsNoScriptIsRefusedBeforeAnythingRuns) {
  struct Case {
    std::string file;
    const char* says;
  };
  // /dev/zero delivers bytes without end and never a line break. Reading must give up at the limit
  // of 4096 characters, since a reader that waited for the end of the line or of the file would
  // not return.
  for (const Case& c : {Case{tempDir().string(), "is a folder, not a file"},
                        Case{"/dev/zero", ":1: the line is longer than 4096 characters"}}) {
    test::clearFakeCalls();
    HostRun r = host({"--procedure", "QT1CV:TESTWIN@F", "--script", c.file});
    EXPECT_EQ(r.status, kExitUsage) << c.file;
    EXPECT_TRUE(has(r.err, c.says)) << r.err;
    EXPECT_EQ(test::fakeCalls(), Calls{}) << c.file;
  }
}

// A run longer than the timeout that keeps showing its progress keeps the wait going; one that
// shows nothing for longer fails.
TEST_P(ScriptedRunTest, AWaitTimesOutOnlyWhileNothingMovesOnTheScreen) {
  // The timeout is counted from the last change on the screen, not from the start of the step.
  // Each new "paso" text starts the 300 ms afresh, so the expectation can wait until "paso 12"
  // appears.
  HostRun r = script("wait \"Ventana de Prueba\"\npress ?Trabajar\nexpect ?Saludo \"paso 12\"\npress ?Close\n",
                     {"--timeout", "0.3"});
  EXPECT_EQ(r.status, kExitOk) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "?Saludo: \"paso 11\" -> \"paso 12\"")) << r.out;
  // ?Dormir changes nothing on the screen while it works, so the same timeout now ends the run.
  // The 0.3 given in seconds is reported as 300 ms.
  r = script("wait \"Ventana de Prueba\"\npress ?Dormir\npress ?Close\n", {"--timeout", "0.3"});
  EXPECT_EQ(r.status, kExitFailed) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "FAILED line 2 (press ?Dormir): timed out after 300 ms without progress")) << r.out;
}

// Inputs typed ahead wait together in the window's queue: the run finds "Parar" there and stops
// after its first step, and drops the name typed meanwhile.
TEST_P(ScriptedRunTest, TypeAheadQueuesSeveralInputsWithoutWaitingBetweenThem) {
  // The count in "detenido en el paso 1" is the proof: a higher one would mean that ?Parar reached
  // the queue only after the work had gone on. The last line closes the window through the queue
  // too, without its button.
  HostRun r = script(
      "wait \"Ventana de Prueba\"\n"
      "type-ahead press ?Trabajar ; type ?Nombre \"Luis\" ; press ?Parar\n"
      "expect ?Saludo \"detenido en el paso 1\"\n"
      "type-ahead type ?Nombre \"Ana\" ; press ?Saludar ; key Enter\n"
      "expect ?Saludo \"Hola Ana\"\n"
      "type-ahead close\n");
  EXPECT_EQ(r.status, kExitOk) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "2> type-ahead press ?Trabajar ; type ?Nombre \"Luis\" ; press ?Parar\n")) << r.out;
  EXPECT_TRUE(has(r.out, "closed \"Ventana de Prueba\"")) << r.out;
}

// A step the window cannot take as written is a fault of the script: status 2, with the reason.
TEST_P(ScriptedRunTest, AStepTheWindowCannotTakeAsWrittenEndsWithStatus2) {
  struct Case {
    const char* step;
    const char* says;
  };
  // Two kinds of fault: an action meant for another kind of control, and a number past the end,
  // such as tab 3 of a sheet with 2 tabs or column 4 of a list that shows 3. The third case shows
  // that an input typed ahead is checked in the same way.
  for (const Case& c : {Case{"type ?Saludar \"x\"", "?Saludar is a button, not an entry"},
                        Case{"edit ?Hojas \"x\"", "?Hojas is a sheet, not an entry"},
                        Case{"type-ahead type ?Saludar \"x\"", "?Saludar is a button, not an entry"},
                        Case{"tab ?Hojas 3", "?Hojas has 2 tabs; there is no tab 3"},
                        Case{"click-header ?Lista 4", "?Lista shows 3 columns; there is no column 4"},
                        Case{"click-header ?Nombre 1", "?Nombre is an entry, not a list"}}) {
    HostRun r = script(std::string("wait \"Ventana de Prueba\"\n") + c.step + "\npress ?Close\n");
    EXPECT_EQ(r.status, kExitUsage) << c.step << "\n" << r.out;
    EXPECT_TRUE(has(r.out, std::string("FAILED line 2 (") + c.step + "): " + c.says)) << r.out;
    EXPECT_TRUE(has(r.err, c.says)) << r.err;
    // These faults can be seen only once the window is open, so the module has been started and
    // must still be stopped. The list is not cleared between the cases, hence the look at its last
    // entry alone.
    EXPECT_EQ(test::fakeCalls().back(), "KILL");
  }
  // The counterpart that must pass: tabs are counted from 1, so 2 is the last valid one, and the
  // sheet then has that number as its value.
  HostRun r = script("wait \"Ventana de Prueba\"\ntab ?Hojas 2\nexpect-value ?Hojas 2\npress ?Close\n");
  EXPECT_EQ(r.status, kExitOk) << r.out << r.err;
}

TEST_P(ScriptedRunTest, AScriptThatCannotBeReadRunsNothing) {
  HostRun r = script("wait \"Ventana de Prueba\"\npres ?Close\n");
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_TRUE(has(r.err, "standard input:2: unknown action \"pres\"")) << r.err;
  EXPECT_EQ(test::fakeCalls(), Calls{});
}

QT1CV_INSTANTIATE_SQLITE_SUITE(ScriptedRunTest);

// ----- calls made as their callers make them -----

class CallTest : public HostTest {
 protected:
  // Two agreements with nothing but a code. The select in the tests below moves from C001 to the
  // one after it, so both must exist. A failed insert here keeps the test body from running.
  void SetUp() override {
    HostTest::SetUp();
    Access.CNV.open();
    for (const char* code : {"C001", "C002"}) {
      // The buffer is cleared on each pass so that the second record takes nothing over from the
      // first.
      CNV.clear();
      CNV.CONVENIO = code;
      ASSERT_EQ(Access.CNV.tryInsert(), Level::Benign);
    }
    Access.CNV.close();
  }
};

TEST_P(CallTest, TheCallerPositionsABufferSetsTheRequestPassesTypedParametersAndReadsTheResponse) {
  // The fetch fills the CNV buffer, the request becomes a number and the four values go to the
  // parameters in order. The procedure is named without its suffix, and the output still shows the
  // full exported name.
  HostRun r = host({"--fetch", "CNV=C001", "--request", "change", "--procedure", "O_COTIZAR", "--arg", "N", "--arg", "2",
                    "--arg", "C001", "--arg", "0", "--script", "-"});
  ASSERT_EQ(r.status, kExitOk) << r.out << r.err;
  // This one entry shows the whole call: change arrived as 2, the buffer held C001, and the
  // parameters were N, 2, C001 and 0.
  EXPECT_EQ(test::fakeCalls(), (Calls{"INIT host", "QUOTE request 2 CNV C001 args N 2 C001 0", "KILL"}));
  EXPECT_TRUE(has(r.out, "# O_COTIZAR@FsbUcsbUc (change): GlobalResponse 1 completed\n")) << r.out;
}

TEST_P(CallTest, SeveralProceduresRunInTurnOnOneThreadAndASelectShowsTheKeyItChose) {
  // The second call finds the agreement the select left in the thread's buffer.
  HostRun r = host({"--procedure", "QT1CV:PICK", "--request", "select", "--fetch", "CNV=C001", "--procedure",
                    "O_COTIZAR@FsbUcsbUc", "--arg", "G", "--arg", "5", "--arg=-", "--arg", "255", "--script", "-"});
  ASSERT_EQ(r.status, kExitOk) << r.out << r.err;
  // The select starts at C001 and chooses C002, which the second call then finds without a fetch
  // of its own. Its request is 0, because "select" does not carry over from the call before.
  EXPECT_EQ(test::fakeCalls(),
            (Calls{"INIT host", "PICK request 4 CNV C001", "QUOTE request 0 CNV C002 args G 5 - 255", "KILL"}));
  EXPECT_TRUE(has(r.out, "# QT1CV:PICK@F (select): GlobalResponse 1 completed, chose CNV=C002\n")) << r.out;
  EXPECT_TRUE(has(r.out, "# O_COTIZAR@FsbUcsbUc (none): GlobalResponse 1 completed\n")) << r.out;
}

TEST_P(CallTest, ACallThatCannotBeMadeIsRefusedBeforeTheModuleStarts) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Ends in an --arg that still lacks its value, so the first text handed to with() completes it.
  // with({"2", "--arg", "C001"}) therefore gives the three values N, 2 and C001, one fewer than
  // the procedure takes.
  const std::vector<std::string> quote = {"--procedure", "O_COTIZAR", "--arg", "N", "--arg"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = quote;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // Parameters are checked for number and type (256 is one past the BYTE range), and records for
  // file, length and existence (only C001 and C002 were inserted). The fetches must thus be tried
  // before INIT, as the calls stay empty for them too.
  for (const Case& c : {
           Case{with({"2", "--arg", "C001"}), "O_COTIZAR@FsbUcsbUc takes 4 parameters (STRING, BYTE, STRING, BYTE); 3"},
           Case{with({"256", "--arg", "C001", "--arg", "0"}), "'256' for parameter 2 of O_COTIZAR@FsbUcsbUc must be a number from 0 to 255"},
           Case{with({"dos", "--arg", "C001", "--arg", "0"}), "'dos' for parameter 2"},
           Case{{"--procedure", "QT1CV:QUIET", "--arg", "x"}, "QT1CV:QUIET@F takes 0 parameters; 1 --arg given"},
           Case{{"--procedure", "QT1CV:PICK", "--fetch", "XYZ=1"}, "the data module has no file XYZ"},
           Case{{"--procedure", "QT1CV:PICK", "--fetch", "CNV=C999"}, "--fetch CNV=C999: no CNV record has that key"},
           Case{{"--procedure", "QT1CV:PICK", "--fetch", "CNV=" + std::string(25, 'C')}, "does not fit for CNV:CONVENIO"},
       }) {
    test::clearFakeCalls();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--script", "-"});
    HostRun r = host(args);
    EXPECT_EQ(r.status, kExitFailed) << c.says;
    EXPECT_TRUE(has(r.err, c.says)) << r.err;
    EXPECT_EQ(test::fakeCalls(), Calls{}) << c.says;
  }
}

TEST_P(CallTest, ARefusedProcedureEndsTheRunWithAMessageThatNamesIt) {
  // An administrator is registered besides the signed-on user, who gets no administrator's rights.
  // On a table without users the host would make the signed-on user the administrator.
  registerUser("jefe", true);
  registerUser(expectedUser(), false);
  // Once without a script and once with a step that waits for a window. The second run must end
  // when the call is refused and not sit out the timeout.
  for (const char* steps : {"", "wait \"Ventana de Prueba\"\n"}) {
    test::clearFakeCalls();
    HostRun r = host({"--procedure", "QT1CV:REFUSED", "--procedure", "QT1CV:QUIET", "--script", "-"}, steps);
    EXPECT_EQ(r.status, kExitFailed) << r.out << r.err;
    EXPECT_TRUE(has(r.err, "the procedure Qt1cv:Nadie (QT1CV:REFUSED@F) was refused")) << r.err;
    // The calls after it are not made, and a wait for its window ends at once.
    EXPECT_EQ(test::fakeCalls(), (Calls{"INIT host", "REFUSED", "KILL"}));
    if (*steps) {
      EXPECT_TRUE(has(r.out, "returned without opening \"Ventana de Prueba\"")) << r.out;
    }
  }
}

TEST_P(CallTest, AScriptRunsSqlOnAConnectionOfItsOwnInTheMiddleOfARun) {
  // The update is made while the module's window is open, as another user of the same database
  // would make it.
  HostRun r = script(
      "wait \"Ventana de Prueba\"\n"
      "sql \"UPDATE CNV SET DESCRIPCION = 'Cambiada por otro' WHERE CONVENIO = 'C002'\"\n"
      "sql \"SELECT CONVENIO, DESCRIPCION FROM CNV ORDER BY CONVENIO\"\n"
      "press ?Close\n");
  ASSERT_EQ(r.status, kExitOk) << r.out << r.err;
  // The figure counts the rows a statement returns, not those it changes: the update changed C002
  // and still reports 0. In the listing C001 has an empty description, because the fixture sets
  // only the code.
  EXPECT_TRUE(has(r.out, "   sql: 0 rows\n3> ")) << r.out;
  EXPECT_TRUE(has(r.out, "   sql: 2 rows\n   | C001 |  |\n   | C002 | Cambiada por otro |\n")) << r.out;
  // The record is read again through the data module, which shows that the change outlasted the
  // script's connection. The key field has to be filled before the fetch.
  Access.CNV.open();
  CNV.CONVENIO = "C002";
  ASSERT_EQ(Access.CNV.tryFetch(CNV.CNVLLAVE), Level::Benign);
  EXPECT_EQ(CNV.DESCRIPCION.clip(), "Cambiada por otro");
  Access.CNV.close();

  // A statement the database refuses is a failed step (kExitFailed), not a script that cannot be
  // read.
  HostRun refused = script("wait \"Ventana de Prueba\"\nsql \"UPDATE NADA SET X = 1\"\npress ?Close\n");
  EXPECT_EQ(refused.status, kExitFailed);
  EXPECT_TRUE(has(refused.out, "FAILED line 2 (sql \"UPDATE NADA SET X = 1\"): the database refused the statement"))
      << refused.out;
}

QT1CV_INSTANTIATE_SQLITE_SUITE(CallTest);

using DateAndClockTest = HostTest;

TEST_P(DateAndClockTest, TheRunReadsTheDateAndTimeItIsGiven) {
  ::setenv("QT1CV_TODAY", "2024-02-29", 1);
  ::setenv("QT1CV_CLOCK", "13:45:07", 1);
  // Both calls must record the same second, so the given time stands still during a run.
  HostRun r = host({"--procedure", "QT1CV:CLOCK", "--procedure", "QT1CV:CLOCK", "--script", "-"});
  ::setenv("QT1CV_CLOCK", "08:05", 1);
  // A time without seconds is accepted and counts as zero seconds: "08:05" is recorded as 8:5:0.
  HostRun shorter = host({"--procedure", "QT1CV:CLOCK", "--script", "-"});
  ::unsetenv("QT1CV_TODAY");
  ::unsetenv("QT1CV_CLOCK");
  // The checks wait until the variables are unset. A failed ASSERT returns at once, and the given
  // date and time would otherwise stay set for the tests that follow.
  ASSERT_EQ(r.status, kExitOk) << r.err;
  ASSERT_EQ(shorter.status, kExitOk) << shorter.err;
  // The list was not cleared between the two runs, so it holds both, each with its own INIT and
  // KILL.
  EXPECT_EQ(test::fakeCalls(), (Calls{"INIT host", "CLOCK 29/2/2024 13:45:7", "CLOCK 29/2/2024 13:45:7", "KILL", "INIT host",
                                      "CLOCK 29/2/2024 8:5:0", "KILL"}));
}

TEST_P(DateAndClockTest, AnImpossibleDateOrTimeIsRefusedBeforeAnythingRuns) {
  // Some values do not exist (29 February in 2023, hour 24, minute 60) and some are written in
  // another form (day first, a month of one digit, a trailing letter). Only the first element
  // names std::pair; the type of the list follows from it.
  for (auto [variable, value] : {std::pair{"QT1CV_TODAY", "2023-02-29"}, {"QT1CV_TODAY", "29/02/2024"},
                                 {"QT1CV_TODAY", "2024-1-05"}, {"QT1CV_CLOCK", "24:00"}, {"QT1CV_CLOCK", "12:30x"},
                                 {"QT1CV_CLOCK", "12:60:00"}}) {
    test::clearFakeCalls();
    ::setenv(variable, value, 1);
    HostRun r = host({"--procedure", "QT1CV:CLOCK", "--script", "-"});
    ::unsetenv(variable);
    EXPECT_EQ(r.status, kExitUsage) << value;
    EXPECT_TRUE(has(r.err, std::string(variable) + " must be")) << r.err;
    EXPECT_EQ(test::fakeCalls(), Calls{}) << value;
  }
}

QT1CV_INSTANTIATE_SQLITE_SUITE(DateAndClockTest);

using AdministrationTest = HostTest;

TEST_P(AdministrationTest, AnAdministratorRegistersUsersAndGrantsRights) {
  // The database is new, so the signed-on user becomes its administrator and may give both
  // commands. The group named by the grant is the one ana has just been put in.
  HostRun r = host({"--add-user", "ana", "--group", "CAJA", "--grant", "CAJA", "Qt1cv:BrwCNV", "MV"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_TRUE(has(r.out, "user ana is in group CAJA")) << r.out;
  EXPECT_TRUE(has(r.out, "group CAJA may run Qt1cv:BrwCNV with rights MV")) << r.out;
  // The letters MV come back as changing and view-only, while adding and deleting stay 0. A right
  // belongs to one procedure: the form, for which nothing was granted, is refused below.
  ASSERT_TRUE(O_VERIFI("ana", krf::kApplication, "Qt1cv:BrwCNV"));
  EXPECT_EQ(KRF.A_ADI, 0);
  EXPECT_EQ(KRF.A_MOD, 1);
  EXPECT_EQ(KRF.A_BOR, 0);
  EXPECT_EQ(KRF.A_VERONLY, 1);
  EXPECT_FALSE(O_VERIFI("ana", krf::kApplication, "Qt1cv:frmCNV"));
  EXPECT_EQ(test::fakeCalls(), Calls{});  // administration does not start the module
}

// The company is kept as the data module holds it (20 characters), so a five-character code is
// the signed-on user's company whole; a longer one is refused, never cut.
TEST_P(AdministrationTest, TheUsersCompanyIsRegisteredWholeOrRefused) {
  HostRun r = host({"--add-user", expectedUser(), "--group", "ADM", "--admin", "--company", "EMP01"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_TRUE(has(r.out, ", company EMP01")) << r.out;
  // The sign-on is what brings the registered company into GLO, so it is repeated before the value
  // is read.
  ASSERT_TRUE(krf::signOn().accepted);
  EXPECT_EQ(GLO.CIAUSR.get(), "EMP01");
  const std::string longer(21, 'E');
  r = host({"--add-user", expectedUser(), "--group", "ADM", "--admin", "--company", longer});
  EXPECT_EQ(r.status, kExitFailed);
  EXPECT_TRUE(has(r.err, "La compania " + longer + " tiene 21 caracteres; caben 20")) << r.err;
  // The same registration once more without --company: the option left out must not empty the
  // stored value.
  ASSERT_TRUE(host({"--add-user", expectedUser(), "--group", "ADM", "--admin"}).status == kExitOk);
  ASSERT_TRUE(krf::signOn().accepted);
  EXPECT_EQ(GLO.CIAUSR.get(), "EMP01") << "a registration changed without a company keeps it";
}

TEST_P(AdministrationTest, AUserWhoIsNoAdministratorChangesNothing) {
  registerUser("jefe", true);
  // This user is in group CAJA, the very group the grant names. Had the grant been stored in spite
  // of the refusal, O_VERIFI below would find it.
  registerUser(expectedUser(), false);
  HostRun r = host({"--grant", "CAJA", "Qt1cv:BrwCNV"});
  EXPECT_EQ(r.status, kExitFailed);
  EXPECT_TRUE(has(r.err, "Solo un administrador")) << r.err;
  EXPECT_FALSE(O_VERIFI(expectedUser(), krf::kApplication, "Qt1cv:BrwCNV"));
}

TEST_P(AdministrationTest, TheControlRulesOfAProcedureAreSwitchedOnAndOffFromTheCommandLine) {
  HostRun off = host({"--control-rules", "Qt1cv:BrwCNV", "off"});
  ASSERT_EQ(off.status, kExitOk) << off.err;
  EXPECT_TRUE(has(off.out, "the control rules of Qt1cv:BrwCNV are off")) << off.out;
  // A rule is stored while the switch is off. LEERSPR must still answer with a blank, and with "1"
  // only after the switch is turned on.
  ASSERT_TRUE(krf::setControlRule("Qt1cv:BrwCNV", "?Delete:3", "CAJA", "1", "d").ok);
  EXPECT_EQ(LEERSPR(krf::kApplication, "Qt1cv:BrwCNV"), " ");
  HostRun on = host({"--control-rules", "Qt1cv:BrwCNV", "on"});
  ASSERT_EQ(on.status, kExitOk) << on.err;
  EXPECT_EQ(LEERSPR(krf::kApplication, "Qt1cv:BrwCNV"), "1");
}

QT1CV_INSTANTIATE_SQLITE_SUITE(AdministrationTest);

using DemoOptionTest = HostTest;

// Counts the records of CNV, opening the file just for that and closing it again, so it can be
// called after any run of the host.
long agreements() {
  Access.CNV.open();
  long n = Access.CNV.records();
  Access.CNV.close();
  return n;
}

TEST_P(DemoOptionTest, ANewDatabaseGetsTheDemoDataAndTheProcedureRuns) {
  HostRun r = host({"--demo", "--procedure", "QT1CV:QUIET@F", "--script", "-"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_TRUE(has(r.err, "demo data loaded")) << r.err;
  EXPECT_GT(agreements(), 0);
  EXPECT_EQ(test::fakeCalls(), (Calls{"INIT host", "QUIET", "KILL"}));
}

// One record is enough for the demo data to be left out. That is no failure: the message is
// written, the run ends with kExitOk and the count stays at 1.
TEST_P(DemoOptionTest, ADatabaseWithAgreementsOfItsOwnIsLeftAsItIs) {
  Access.CNV.open();
  CNV.clear();
  CNV.CONVENIO = "X001";
  ASSERT_EQ(Access.CNV.tryInsert(), Level::Benign);
  Access.CNV.close();
  HostRun r = host({"--demo", "--procedure", "QT1CV:QUIET@F", "--script", "-"});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  EXPECT_TRUE(has(r.err, "holds agreements already")) << r.err;
  EXPECT_EQ(agreements(), 1);
}

QT1CV_INSTANTIATE_SQLITE_SUITE(DemoOptionTest);

// ----- the default procedure -----

std::vector<ExportEntry> table;
// The entry has no parameter through which a table could be passed, so the table lives outside the
// function. The pointer holds only until the table is next changed.
const ExportEntry* tableExports(std::size_t* count) {
  *count = table.size();
  return table.data();
}

TEST(DefaultProcedure, TheFrameElseTheAgreementBrowseElseTheFirstProcedure) {
  // Any address that is not null will do, because the test resolves names and calls none of the
  // entries.
  int f = 0;
  void* fn = &f;
  struct Case {
    std::vector<const char*> names;
    const char* chosen;
  };
  // The order of the table does not decide between the frame and the browse: the frame is listed
  // last and still chosen. In the third case the start-up and shutdown entries and ABRIR, which
  // takes a parameter, are passed over, which leaves SLCCNV.
  for (const Case& c : {Case{{"QT1CV:SLCCNV@F", "QT1CV:BRWCNV@F", "QT1CV:FRAME@F"}, "QT1CV:FRAME@F"},
                        Case{{"QT1CV:SLCCNV@F", "QT1CV:BRWCNV@F"}, "QT1CV:BRWCNV@F"},
                        Case{{kInitEntry, kKillEntry, "QT1CV:ABRIR@Fsb", "QT1CV:SLCCNV@F"}, "QT1CV:SLCCNV@F"}}) {
    table.clear();
    for (const char* n : c.names) table.push_back({n, fn});
    EXPECT_EQ(ModuleLibrary::fromTable(tableExports).resolveProcedure(""), c.chosen);
  }
  // A table with nothing but start-up and shutdown has no procedure to fall back on, which is an
  // error and not an empty name.
  table = {{kInitEntry, fn}, {kKillEntry, fn}};
  EXPECT_THROW(ModuleLibrary::fromTable(tableExports).resolveProcedure(""), ModuleError);
}

}  // namespace
}  // namespace qt1cv::host
