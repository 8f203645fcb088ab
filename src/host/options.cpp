/*
 * Turns the program's arguments into a HostOptions in one pass from left to right and throws
 * UsageError, with a text for the user, at the first thing it cannot follow. ArgReader cuts the
 * arguments into options and values, the small parse functions check one value apiece, and
 * parseOptions stores the results. Order matters: call details go to the latest --procedure, user
 * details to the latest administration command. Rules that join several options wait until the
 * pass has ended, when check sees which ones were given.
 */
#include "host/options.h"

#include <cmath>
#include <optional>
#include <set>

#include "platform/datamodule/global_names.h"
#include "runtime/core/text.h"

namespace qt1cv::host {

namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Walks the arguments; an option's value is the next argument or the text after '='.
class ArgReader {
 public:
  // Keeps a reference to the argument list, not a copy, so the list has to outlive the reader.
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

  // Moves to the next option; false at the end. A value after '=' waits in inline_ until a value
  // method takes it, so one still there belongs to an option that reads none: --demo=yes is
  // refused with "--demo takes no value". This test comes before the end-of-list test so that it
  // also catches the last argument.
  bool next() {
    if (inline_) throw UsageError(option_ + " takes no value");
    if (index_ >= args_.size()) return false;
    const std::string& arg = args_[index_++];
    auto eq = arg.find('=');
    // Splits at the first '=' only: --global=GLO:CONVENIO=C001 becomes --global with the value
    // GLO:CONVENIO=C001. A bare --arg= leaves inline_ set to an empty text, which still counts as
    // a value.
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      option_ = arg.substr(0, eq);
      inline_ = arg.substr(eq + 1);
    } else {
      option_ = arg;
    }
    return true;
  }

  const std::string& option() const { return option_; }

  // An option may call this several times: --grant reads its group and then its procedure, and the
  // second call goes on to the next argument because the first one cleared inline_ or advanced
  // index_.
  std::string value(const char* what) {
    std::string v;
    if (inline_) {
      v = *inline_;
      inline_.reset();
    } else if (index_ < args_.size() && !looksLikeOption(args_[index_])) {
      v = args_[index_++];
    } else {
      throw UsageError(option_ + " needs " + what);
    }
    // Because empty values stop here, an empty script or group in the options can mean "not
    // given", as check and the --group branch take it.
    if (v.empty()) throw UsageError(option_ + " needs " + what + ", not an empty text");
    return v;
  }

  // A value that may be an empty text.
  std::string valueOrEmpty(const char* what) {
    if (inline_) {
      std::string v = *inline_;
      inline_.reset();
      return v;
    }
    // An empty argument does not look like an option, so it passes as an empty value. One such as
    // -5 does look like an option and has to be written --arg=-5.
    if (index_ < args_.size() && !looksLikeOption(args_[index_])) return args_[index_++];
    throw UsageError(option_ + " needs " + what + " (write " + option_ + "=VALUE for one that starts with '-')");
  }

  // An optional value: the next argument when it is not an option.
  std::optional<std::string> optionalValue() {
    // Looks ahead first, because value throws when there is nothing to read. When another option
    // follows, the result is nullopt and the caller uses its own default.
    if (inline_ || (index_ < args_.size() && !looksLikeOption(args_[index_]))) return value("a value");
    return std::nullopt;
  }

 private:
  // A lone '-' is a value: standard input after --script, no rights after --grant. Hence the size
  // must exceed 1.
  static bool looksLikeOption(const std::string& s) { return s.size() > 1 && s[0] == '-'; }
  const std::vector<std::string>& args_;
  // Index of the next argument not yet read.
  std::size_t index_ = 0;
  std::string option_;
  // The text after '=' while nobody has taken it; unset otherwise.
  std::optional<std::string> inline_;
};

// Accepts fractions and rounds up to whole milliseconds, so a tiny positive wait never becomes
// zero: 2.5 gives 2500 and 0.0001 gives 1.
std::chrono::milliseconds parseTimeout(const std::string& text) {
  std::size_t used = 0;
  double seconds = 0;
  try {
    seconds = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // std::stod stops at the first character it cannot use, so the count it read must equal the
  // whole length: for "10s" it is 2 of 3, and the text is refused. It also reads "nan", which
  // would slip through both range comparisons without isfinite.
  if (used != text.size() || !std::isfinite(seconds) || seconds <= 0 || seconds > 3600)
    throw UsageError("--timeout needs a number of seconds between 0 and 3600, not " + quoted(text));
  return std::chrono::milliseconds(static_cast<long>(std::ceil(seconds * 1000)));
}

DisplayKind parseDisplay(const std::string& text) {
  if (text == "qt") return DisplayKind::Qt;
  if (text == "test") return DisplayKind::Test;
  throw UsageError("--display is 'qt' or 'test', not " + quoted(text));
}

// Options that run the module, which the administration commands do not.
const char* const kRunOptions[] = {"--procedure", "--script", "--display", "--timeout", "--demo",
                                   "--list",      "--request", "--fetch",  "--arg",     "--journal",
                                   "--close-period", "--global", "--show-global"};

// parseRequest and requestName both read this table, so the two directions agree. It has no entry
// for 5, and 0 stays free to mean that no request was given.
const std::pair<const char*, int> kRequests[] = {{"insert", 1}, {"change", 2}, {"delete", 3}, {"select", 4}, {"view", 6}};

// Splits at the first '=', so the key may contain more of them; an empty file or key is refused.
// The commas of a key with several components stay in the text.
FetchRequest parseFetch(const std::string& text) {
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 == text.size())
    throw UsageError("--fetch needs FILE=KEY, such as CNV=C001, not " + quoted(text));
  return {text.substr(0, eq), text.substr(eq + 1)};
}

// --global NAME=VALUE, checked against the data module's globals before anything runs.
std::pair<std::string, std::string> parseGlobal(const std::string& text) {
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0)
    throw UsageError("--global needs NAME=VALUE, such as GLO:CONVENIO=C001, not " + quoted(text));
  // The upper-case name is both the one checked and the one stored. The value may be empty or hold
  // further '=' signs, as far as globalRefusal accepts it; that function answers with a reason,
  // and an empty answer means accepted.
  std::string name = upper(text.substr(0, eq)), value = text.substr(eq + 1);
  if (std::string why = globalRefusal(name, value); !why.empty()) throw UsageError("--global " + text + ": " + why);
  return {name, value};
}

std::string parseShownGlobal(const std::string& name) {
  if (!globalText(name)) throw UsageError("--show-global: the data module has no global " + name);
  return upper(name);
}

// Cuts the text at its commas and wants exactly four parts. C001,2024,02,01 gives C001, 2024, 02
// and 01, kept as text so that leading zeros survive. Only the agreement must be non-empty here;
// the other three are passed on as written.
PeriodToClose parsePeriodToClose(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (auto comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  // The last part has no comma after it, so the loop leaves it for this line. A trailing comma
  // therefore adds an empty part to the count.
  parts.push_back(text.substr(start));
  if (parts.size() != 4 || parts[0].empty())
    throw UsageError("--close-period needs AGREEMENT,YEAR,MONTH,PERIOD, such as C001,2024,02,01, not " + quoted(text));
  return {parts[0], parts[1], parts[2], parts[3]};
}

// Tests the rules between options, which cannot be settled while reading because the options come
// in any order. displayAsked holds only what --display said: unset, it lets --script choose the
// test display, whereas an explicit qt beside a script is a contradiction.
void check(const HostOptions& o, const std::set<std::string>& given, std::optional<DisplayKind> displayAsked) {
  if (given.count("--database") && given.count("--postgres"))
    throw UsageError("--database and --postgres name two databases; give one of them");
  // Whichever order they come in: a script plays the user on the test display only.
  if (!o.script.empty() && displayAsked == DisplayKind::Qt)
    throw UsageError("--script runs on the test display; leave out --display qt");
  if (displayAsked == DisplayKind::Test && o.script.empty())
    throw UsageError("--display test needs --script FILE: the test display is driven by a script");
  if (given.count("--timeout") && o.script.empty()) throw UsageError("--timeout applies to --script runs only");
  // --group follows its --add-user, so a missing group shows only after the whole line is read.
  for (const auto& command : o.admin)
    if (auto* add = std::get_if<AddUserCommand>(&command); add && add->group.empty())
      throw UsageError("--add-user " + add->user + " needs --group GROUP");
  // The test goes by the options written, not by their values, so even --display qt, which equals
  // the default, is refused beside --init-database.
  if (o.initDatabase)
    for (const char* run : kRunOptions)
      if (given.count(run))
        throw UsageError(std::string("--init-database sets the database up and ends; leave out ") + run);
  if (!o.admin.empty())
    for (const char* run : kRunOptions)
      if (given.count(run))
        throw UsageError(std::string("--add-user and --grant change the rights and end; leave out ") + run);
}

// Finds the user that --group, --admin or --company belongs to: the last administration command,
// which must be an --add-user. A --grant in between cuts the link. The reference points into
// o.admin and holds only until the next push_back there.
AddUserCommand& lastAddUser(HostOptions& o, const std::string& option) {
  if (o.admin.empty() || !std::holds_alternative<AddUserCommand>(o.admin.back()))
    throw UsageError(option + " belongs to --add-user NAME and follows it");
  return std::get<AddUserCommand>(o.admin.back());
}

}  // namespace

// Takes the lower-case name or the number, so "view" and "6" both give 6. The result is never 0,
// which parseOptions needs to notice a second --request for one call.
int parseRequest(const std::string& text) {
  for (const auto& [name, value] : kRequests)
    if (text == name || text == std::to_string(value)) return value;
  throw UsageError("--request is insert, change, delete, select or view, not " + quoted(text));
}

// A value outside the table comes back as its digits, so 5 gives "5".
std::string requestName(int request) {
  for (const auto& [name, value] : kRequests)
    if (request == value) return name;
  return request == 0 ? "none" : std::to_string(request);
}

// Sets one flag per letter, in either case: "AM" gives add and change.
RightsFlags parseRightsFlags(const std::string& letters) {
  RightsFlags f;
  if (letters == "-") return f;
  for (char c : letters) {
    bool* flag = nullptr;
    switch (c) {
      case 'A': case 'a': flag = &f.add; break;
      case 'M': case 'm': flag = &f.change; break;
      case 'D': case 'd': flag = &f.remove; break;
      case 'V': case 'v': flag = &f.viewOnly; break;
      default:
        throw UsageError("rights letters are A (add), M (change), D (delete) and V (view only), or '-' for none; " +
                         quoted(std::string(1, c)) + " is not one of them");
    }
    // The flag itself records that its letter was seen, so "Aa" is a repeat as well.
    if (*flag) throw UsageError("the rights letter " + quoted(std::string(1, c)) + " is given twice");
    *flag = true;
  }
  return f;
}

HostOptions parseOptions(const std::vector<std::string>& args) {
  HostOptions o;
  std::set<std::string> given;
  ArgReader r(args);
  // For options allowed once per command line. Those that may come again insert into given
  // themselves, so that check still sees them.
  auto once = [&](const std::string& option) {
    if (!given.insert(option).second) throw UsageError(option + " is given twice");
  };
  // --request, --fetch, --arg and --close-period belong to the --procedure they follow; before the first
  // --procedure, to the first call.
  bool named = false;
  std::optional<DisplayKind> displayAsked;
  // Looks up the last call afresh at each use, because another --procedure may move the vector's
  // elements. HostOptions starts with one call, so back() is valid before the first --procedure.
  auto call = [&]() -> ProcedureCall& { return o.calls.back(); };
  while (r.next()) {
    const std::string opt = r.option();
    if (opt == "-h" || opt == "--help") {
      o.help = true;
    } else if (opt == "--database") {
      once(opt);
      o.database.kind = DatabaseConfig::Kind::SQLite;
      o.database.location = r.value("a database file");
    } else if (opt == "--postgres") {
      once(opt);
      o.database.kind = DatabaseConfig::Kind::PostgreSQL;
      o.database.location = r.value("a libpq connection string");
    } else if (opt == "--procedure") {
      given.insert(opt);
      // The first --procedure names the call that already exists; later ones append. With
      // --request insert --procedure A --procedure B --request view, A gets request 1 and B gets
      // 6.
      if (named) o.calls.emplace_back();
      named = true;
      call().name = r.value("an exported procedure name such as QT1CV:BRWCNV@F");
    } else if (opt == "--request") {
      given.insert(opt);
      if (call().request != 0) throw UsageError("--request is given twice for one --procedure");
      call().request = parseRequest(r.value("insert, change, delete, select or view"));
    } else if (opt == "--fetch") {
      given.insert(opt);
      call().fetches.push_back(parseFetch(r.value("FILE=KEY, such as CNV=C001")));
    } else if (opt == "--close-period") {
      given.insert(opt);
      call().periodsToClose.push_back(parsePeriodToClose(r.value("AGREEMENT,YEAR,MONTH,PERIOD, such as C001,2024,02,01")));
    } else if (opt == "--global") {
      given.insert(opt);
      call().globals.push_back(parseGlobal(r.valueOrEmpty("NAME=VALUE, such as GLO:CONVENIO=C001")));
    } else if (opt == "--show-global") {
      given.insert(opt);
      call().shownGlobals.push_back(parseShownGlobal(r.value("a global's name, such as GLO:TREG")));
    } else if (opt == "--arg") {
      given.insert(opt);
      call().args.push_back(r.valueOrEmpty("a parameter value"));
    } else if (opt == "--library") {
      once(opt);
      o.library = r.value("the module library file");
    } else if (opt == "--display") {
      once(opt);
      displayAsked = parseDisplay(r.value("'qt' or 'test'"));
    } else if (opt == "--script") {
      once(opt);
      o.script = r.value("a script file, or '-' for standard input");
    } else if (opt == "--journal") {
      once(opt);
      o.journal = r.value("a file to write the call journal to");
    } else if (opt == "--timeout") {
      once(opt);
      o.timeout = parseTimeout(r.value("a number of seconds"));
    } else if (opt == "--demo") {
      once(opt);
      o.demo = true;
    } else if (opt == "--init-database") {
      once(opt);
      o.initDatabase = true;
    } else if (opt == "--list") {
      once(opt);
      o.listProcedures = true;
    } else if (opt == "--add-user") {
      AddUserCommand add;
      add.user = r.value("a user name");
      o.admin.push_back(add);
    } else if (opt == "--group") {
      AddUserCommand& add = lastAddUser(o, opt);
      if (!add.group.empty()) throw UsageError("--add-user " + add.user + " has two groups");
      add.group = r.value("a group");
    } else if (opt == "--admin") {
      lastAddUser(o, opt).admin = true;
    } else if (opt == "--company") {
      AddUserCommand& add = lastAddUser(o, opt);
      if (!add.company.empty()) throw UsageError("--add-user " + add.user + " has two companies");
      add.company = r.value("a company code");
    } else if (opt == "--grant") {
      GrantCommand grant;
      grant.group = r.value("a group and a procedure name");
      grant.procedure = r.value("a procedure name after the group, such as Qt1cv:BrwCNV");
      // With no letters after the procedure, the group gets add, change and delete. A following
      // '-' is read as letters and grants none of the rights.
      grant.flags = parseRightsFlags(r.optionalValue().value_or("AMD"));
      o.admin.push_back(grant);
    } else if (opt == "--control-rules") {
      ControlRulesCommand rules;
      rules.procedure = r.value("a procedure name and on or off");
      std::string state = r.value("on or off after the procedure name");
      if (state != "on" && state != "off") throw UsageError("--control-rules takes on or off, not " + quoted(state));
      rules.on = state == "on";
      o.admin.push_back(rules);
    } else if (opt.size() > 1 && opt[0] == '-') {
      throw UsageError("unknown option " + quoted(opt));
    } else {
      throw UsageError("unexpected argument " + quoted(opt));
    }
  }
  // Help skips the rules in check, so it works beside a clash such as --database with --postgres.
  // An unknown option or a bad value has already thrown in the loop.
  if (o.help) return o;
  check(o, given, displayAsked);
  // A script implies the test display. Without one, check has refused an explicit test, so what
  // remains is Qt.
  o.display = o.script.empty() ? displayAsked.value_or(DisplayKind::Qt) : DisplayKind::Test;
  return o;
}

// Fixed text, not built from the tables above: a new option, default or exit status has to be
// entered here as well. The raw string prints line breaks and spaces as typed.
std::string helpText() {
  return R"(Usage: qt1cv [OPTION]...
Opens the QT1CV database, signs you on, loads the module and runs one of its procedures.

Database (the embedded SQLite file by default):
  --database FILE          the embedded database file (default ~/.local/share/qt1cv/qt1cv.db)
  --postgres CONNINFO      a PostgreSQL database, by libpq connection string
                           ("host=db.example dbname=qt1cv"; keep passwords in ~/.pgpass)
  --demo                   load the demo data into a database that holds no agreements yet
  --init-database          create or bring up to date the database's tables and end (on
                           PostgreSQL their owner only; other users start without changing them)

Module:
  --procedure NAME         the exported procedure to run (default QT1CV:FRAME@F, else
                           QT1CV:BRWCNV@F, else the first procedure the module exports);
                           given several times, the procedures run one after the other
  --request REQUEST        GlobalRequest for the call: insert, change, delete, select or view
  --fetch FILE=KEY         read the record with this first key into FILE's buffer before the
                           call (CNV=C001; components of a longer key separated by ',')
  --arg VALUE              a parameter of a procedure whose name declares some (@Fsb...), in
                           order; '--arg=VALUE' for one that starts with '-'
  --close-period AGREEMENT,YEAR,MONTH,PERIOD
                           put this agreement period into the closing queue GLO:QCNV before
                           the call (C001,2024,02,01); given several times, in queue order
  --global NAME=VALUE      set a global of the data module before the call
                           (GLO:CONVENIO=C001); may be given several times
  --show-global NAME       print the global after the call, on the call's result line
                           (--request, --fetch, --arg, --close-period, --global and
                           --show-global belong to the --procedure they follow)
  --library FILE           the module library (default $QT1CV_LIBRARY, else
                           ../lib/libqt1cv.so beside the program)
  --list                   list the module's exported names and end

Display:
  --display qt|test        the desktop display (qt, the default) or the test display
  --script FILE            run on the test display and play FILE as the user ('-' reads
                           standard input); prints a transcript and ends with status 1 at the
                           first expectation that fails
  --timeout SECONDS        how long a scripted step waits for the program (default 10)
  --journal FILE           write one line per call of the framework and calculation
                           libraries, start-up and shutdown of the module and its siblings,
                           window shown and closed, message box answered, document opening and
                           help request to FILE, in call order

Environment: QT1CV_TODAY=YYYY-MM-DD and QT1CV_CLOCK=HH:MM[:SS] fix the date and the time the
module reads (TODAY(), CLOCK()) for the whole run.

Administration (these change the rights and end):
  --add-user NAME --group GROUP [--admin] [--company CODE]
                           register a user in a group (--admin: with every right;
                           --company: the user's company, up to 20 characters)
  --grant GROUP PROCEDURE [FLAGS]
                           let GROUP run PROCEDURE (its name string, such as Qt1cv:BrwCNV);
                           FLAGS: A add, M change, D delete, V view only, '-' none (default AMD);
                           a group granted KRF045 (not V only) defines rules with Alt+F12
  --control-rules PROCEDURE on|off
                           whether the control rules of PROCEDURE apply (the first rule
                           defined for a procedure switches them on); administrators and
                           holders of KRF045

  -h, --help               show this help and end

Exit status: 0 done, 1 failed (database, sign-on, module, a call refused, script), 2 bad
command line or script.
)";
}

}  // namespace qt1cv::host
