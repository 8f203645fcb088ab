#include "host/host.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>

#include "host/admin.h"
#include "host/calls.h"
#include "host/module_library.h"
#include "host/script.h"
#include "platform/datamodule/demo_data.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/datamodule/paths.h"
#include "platform/framework/krf.h"
#include "platform/framework/tables.h"
#include "runtime/core/date.h"
#include "runtime/core/ini.h"
#include "runtime/core/journal.h"
#include "runtime/data/error.h"
#include "runtime/report/private_files.h"
#include "runtime/ui/test_display.h"

#if defined(QT1CV_HAVE_QT_DISPLAY) && __has_include("display/qt/qt_display.h")
#include "display/qt/qt_display.h"
#define QT1CV_QT_DISPLAY_BUILT 1
#endif

namespace qt1cv::host {

namespace {

// The host's error and INI managers, handed to the module at QT1CV:INIT; they live as long as
// the process, since the module keeps using them.
ErrorClass& hostErrors() {
  static ErrorClass errors;
  journal::nameObject(&errors, "host");
  return errors;
}

INIClass& hostIni() {
  static INIClass ini(userConfigFolder() + "/qt1cv-host.ini");
  journal::nameObject(&ini, "host");
  return ini;
}

// The number the `count` characters of `text` from `from` write when all of them are digits; -1
// when one is not (or the text is shorter).
int digitsAt(std::string_view text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return -1;
  int n = 0;
  for (char c : text.substr(from, count)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// "HH:MM" or "HH:MM:SS" from 00:00 to 23:59:59; -1 for anything else.
long clockOf(std::string_view text) {
  if ((text.size() != 5 && text.size() != 8) || text[2] != ':' || (text.size() == 8 && text[5] != ':')) return -1;
  int h = digitsAt(text, 0, 2), m = digitsAt(text, 3, 2), s = text.size() == 8 ? digitsAt(text, 6, 2) : 0;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return -1;
  return makeTime(h, m, s);
}

// QT1CV_TODAY and QT1CV_CLOCK: the date and time of every TODAY() and CLOCK() of the run.
void fixDateAndClock() {
  if (const char* text = std::getenv("QT1CV_TODAY"); text && *text) {
    std::string_view date(text);
    int y = -1, mo = -1, d = -1;
    if (date.size() == 10 && date[4] == '-' && date[7] == '-')
      y = digitsAt(date, 0, 4), mo = digitsAt(date, 5, 2), d = digitsAt(date, 8, 2);
    if (y < 1801 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(mo, y))
      throw UsageError(std::string("QT1CV_TODAY must be a date written YYYY-MM-DD, not '") + text + "'");
    long day = makeDate(mo, d, y);
    setTodaySource([day] { return day; });
  }
  if (const char* text = std::getenv("QT1CV_CLOCK"); text && *text) {
    long time = clockOf(text);
    if (time < 0)
      throw UsageError(std::string("QT1CV_CLOCK must be a time written HH:MM or HH:MM:SS, not '") + text + "'");
    setClockSource([time] { return time; });
  }
}

// The journal is written from the start of the run to its end.
struct JournalRun {
  explicit JournalRun(const std::string& file) : on(!file.empty()) {
    if (on) journal::start(file);
  }
  ~JournalRun() {
    if (on) journal::stop();
  }
  bool on;
};

constexpr bool qtDisplayBuilt() {
#ifdef QT1CV_QT_DISPLAY_BUILT
  return true;
#else
  return false;
#endif
}

// Qt needs a screen to draw on: an X or Wayland session, or a platform chosen by hand.
bool screenAvailable() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (const char* v = std::getenv(variable); v && *v) return true;
  return false;
}

std::string databaseName(const DatabaseConfig& config) {
  // A connection string may hold a password: it is never shown.
  return config.kind == DatabaseConfig::Kind::SQLite ? "the database " + config.location : "the PostgreSQL database";
}

// Opens the database and brings its tables up to date: only their owner changes them (the first
// run of the administrator who owns a new PostgreSQL database, or --init-database); anybody
// else starts without DDL. The owner also makes the rules the server keeps when they are missing.
// After a change every registered user gets the database rights of the new tables.
void openDatabase(DatabaseConfig config, bool mustChangeSchema = false) {
  if (config.kind == DatabaseConfig::Kind::SQLite && config.location.empty()) config.location = defaultDatabaseFile();
  Database::configure(config);
  registerDataFiles();
  krf::registerFrameworkTables();
  try {
    if (mustChangeSchema && !Database::connection().mayChangeSchema())
      throw std::runtime_error("only the owner of the database's tables sets them up or brings them up to date");
    bool changed = Database::ensureAllSchemas();
    if (krf::keepDatabaseRules() || changed) krf::refreshDatabaseRights();
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot open " + databaseName(config) + ": " + e.what());
  }
}

std::vector<ScriptStep> readScript(const std::string& file, std::istream& in) {
  if (file == "-") return parseScript(in, "standard input");
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw ScriptError("the script " + file + " is a folder, not a file");
  std::ifstream script(file);
  if (!script) throw ScriptError("cannot read the script " + file + ": " + std::strerror(errno));
  return parseScript(script, file);
}

ModuleLibrary openModule(const HostOptions& o, const HostSetup& setup) {
  if (setup.exports) return ModuleLibrary::fromTable(setup.exports);
  return ModuleLibrary::load(o.library.empty() ? defaultLibraryPath() : o.library);
}

void loadDemo(std::ostream& err) {
  if (!krf::currentUserIsAdmin()) {
    err << "qt1cv: only an administrator loads the demo data; the database is left as it is\n";
    return;
  }
  Access.CNV.open();
  long agreements = Access.CNV.records();
  Access.CNV.close();
  if (agreements > 0) {
    err << "qt1cv: the database holds agreements already; the demo data goes only into a database without any\n";
    return;
  }
  DemoLoad loaded = loadDemoData();
  err << "qt1cv: demo data loaded (" << loaded.added << " records)\n";
}

int runOnQt(const HostSetup& setup, const std::function<void()>& procedure) {
#ifdef QT1CV_QT_DISPLAY_BUILT
  // The display shows the error manager's dialogs as its own message boxes.
  std::string program = setup.programName;
  char* argv[] = {program.data(), nullptr};
  int argc = 1;
  return runWithQtDisplay(argc, argv, procedure);
#else
  (void)setup;
  (void)procedure;
  return kExitFailed;
#endif
}

int playScript(const HostOptions& o, const std::vector<ScriptStep>& steps, const std::function<void()>& procedure,
               HostStreams io) {
  TestDisplay ui(o.timeout);
  TestDisplay::Run run = ui.start(procedure);
  ScriptPlayer player(ui, io.out);
  if (player.play(steps, run)) return kExitOk;
  io.err << "qt1cv: the script " << (o.script == "-" ? "on standard input" : o.script) << " failed "
         << (player.failedLine() ? "at " : "") << player.failure() << "\n";
  return player.scriptFault() ? kExitUsage : kExitFailed;
}

// The calls of one run, made one after the other on the procedure's thread, and what each
// handed back (read once the run is over).
class CallSequence {
 public:
  explicit CallSequence(std::vector<PreparedCall> calls) : calls_(std::move(calls)) {}

  void operator()() {
    for (const auto& call : calls_) {
      CallOutcome outcome;
      try {
        outcome = makeCall(call);
      } catch (const ProcedureAbort&) {
        // Ended by the user from the stop dialog: the procedure is over, and so is the run.
        return;
      } catch (const std::exception& e) {
        std::lock_guard lock(mutex_);
        failure_ = e.what();
        return;
      }
      std::lock_guard lock(mutex_);
      outcomes_.push_back(outcome);
      if (!outcome.refused.empty()) return;
    }
  }

  // Prints each call's outcome; false when a call was refused or could not be made.
  bool report(HostStreams io) const {
    std::lock_guard lock(mutex_);
    bool ok = failure_.empty();
    for (const auto& outcome : outcomes_) {
      io.out << "# " << describeOutcome(outcome) << "\n";
      if (outcome.refused.empty()) continue;
      io.err << "qt1cv: the procedure " << outcome.refused << " (" << outcome.exportedName << ") was refused: the user "
             << KRF.USUARIO.clip() << " holds no right to run it\n";
      ok = false;
    }
    if (!failure_.empty()) io.err << "qt1cv: " << failure_ << "\n";
    return ok;
  }

 private:
  std::vector<PreparedCall> calls_;
  mutable std::mutex mutex_;
  std::vector<CallOutcome> outcomes_;
  std::string failure_;
};

std::string callNames(const std::vector<PreparedCall>& calls) {
  std::string names;
  for (const auto& call : calls) names += (names.empty() ? "" : ", ") + call.exportedName;
  return names;
}

// QT1CV:INIT, the procedures on their display, QT1CV:KILL (also when the run fails).
int runModule(const HostOptions& o, const HostSetup& setup, const ModuleLibrary& module,
              std::vector<PreparedCall> calls, const std::vector<ScriptStep>& steps, HostStreams io) {
  InitFunction init = module.init();
  ProcedureFunction kill = module.kill();
  std::string names = callNames(calls);
  auto sequence = std::make_shared<CallSequence>(std::move(calls));
  auto body = [sequence] { (*sequence)(); };
  krf::installFrameworkServices();
  KRF.CNFOPCION = kModuleVersion;
  if (journal::on()) journal::call("QT1CV:INIT", {journal::object(&hostErrors()), journal::object(&hostIni())});
  init(&hostErrors(), &hostIni());
  struct Stop {
    ProcedureFunction kill;
    ~Stop() {
      if (journal::on()) journal::call("QT1CV:KILL", {});
      kill();
    }
  } stop{kill};
  int status = kExitOk;
  if (o.display == DisplayKind::Test) {
    io.out << "# " << names << ", user " << KRF.USUARIO.clip() << "\n";
    status = playScript(o, steps, body, io);
  } else {
    status = runOnQt(setup, body);
  }
  if (!sequence->report(io) && status == kExitOk) status = kExitFailed;
  return status;
}

int run(const HostOptions& o, const HostSetup& setup, HostStreams io) {
  if (o.listProcedures) {
    for (const auto& name : openModule(o, setup).names()) io.out << name << "\n";
    return kExitOk;
  }
  if (o.admin.empty() && !o.initDatabase && o.display == DisplayKind::Qt && !qtDisplayBuilt()) {
    io.err << "qt1cv: this program was built without the Qt display (Qt 6 Widgets was not found); "
              "run a script on the test display with --script FILE\n";
    return kExitFailed;
  }
  if (o.admin.empty() && !o.initDatabase && o.display == DisplayKind::Qt && !screenAvailable()) {
    io.err << "qt1cv: there is no screen to show the windows on (DISPLAY and WAYLAND_DISPLAY are not set); "
              "set QT_QPA_PLATFORM=offscreen, or run a script with --script FILE\n";
    return kExitFailed;
  }
  std::vector<ScriptStep> steps;
  if (!o.script.empty()) steps = readScript(o.script, io.in);
  struct RestoreClock {
    ~RestoreClock() {
      setTodaySource({});
      setClockSource({});
    }
  } restoreClock;
  fixDateAndClock();
  JournalRun journalRun(o.journal);

  openDatabase(o.database, o.initDatabase);
  krf::SignOn signOn = krf::signOn();
  if (!signOn.accepted) {
    io.err << "qt1cv: " << signOn.message << "\n"
           << "qt1cv: an administrator registers users with: qt1cv --add-user " << signOn.user << " --group GROUP\n";
    return kExitFailed;
  }
  if (o.initDatabase) {
    krf::refreshDatabaseRights();
    io.out << "the database is set up for this version\n";
  }
  if (!o.admin.empty()) return runAdminCommands(o.admin, io.out, io.err) ? kExitOk : kExitFailed;
  if (o.initDatabase) return kExitOk;
  removeAbandonedReportFolders();
  if (o.demo) loadDemo(io.err);

  ModuleLibrary module = openModule(o, setup);
  std::vector<PreparedCall> calls;
  for (const auto& call : o.calls) calls.push_back(prepareCall(module, call));
  return runModule(o, setup, module, std::move(calls), steps, io);
}

}  // namespace

int runHost(const HostOptions& options, HostStreams io, const HostSetup& setup) {
  if (options.help) {
    io.out << helpText();
    return kExitOk;
  }
  try {
    return run(options, setup, io);
  } catch (const ScriptError& e) {
    io.err << "qt1cv: " << e.what() << "\n";
    return kExitUsage;
  } catch (const UsageError& e) {
    io.err << "qt1cv: " << e.what() << "\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    io.err << "qt1cv: " << e.what() << "\n";
    return kExitFailed;
  }
}

int hostMain(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  HostOptions options;
  try {
    options = parseOptions(args);
  } catch (const UsageError& e) {
    std::cerr << "qt1cv: " << e.what() << "\nTry 'qt1cv --help' for the options.\n";
    return kExitUsage;
  }
  HostSetup setup;
  if (argc > 0) setup.programName = argv[0];
  return runHost(options, {std::cout, std::cerr, std::cin}, setup);
}

}  // namespace qt1cv::host
