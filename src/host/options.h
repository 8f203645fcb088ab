// The command line of the host program qt1cv: what to open, what to run and on which display,
// and the administration commands.
#pragma once
#include <chrono>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "runtime/data/database.h"
#include "runtime/ui/framework_services.h"

namespace qt1cv::host {

// A command line the host cannot follow; the text says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// --add-user NAME --group GROUP [--admin] [--company CODE]
struct AddUserCommand {
  std::string user;
  std::string group;
  bool admin = false;
  std::string company;  // blank: the registration's company stays as it is
};

// --grant GROUP PROCEDURE [FLAGS]
struct GrantCommand {
  std::string group;
  std::string procedure;
  RightsFlags flags;
};

// --control-rules PROCEDURE on|off
struct ControlRulesCommand {
  std::string procedure;
  bool on = true;
};

using AdminCommand = std::variant<AddUserCommand, GrantCommand, ControlRulesCommand>;

enum class DisplayKind { Qt, Test };

// --fetch FILE=KEY: the record whose first key is KEY is read into FILE's buffer before a call.
struct FetchRequest {
  std::string file;  // the file's prefix, "CNV"
  std::string key;   // the key's components, separated by ',' when it has several
};

// --close-period AGREEMENT,YEAR,MONTH,PERIOD: one agreement period put into the closing queue
// GLO:QCNV before a call, as the module that fills the queue puts it there.
struct PeriodToClose {
  std::string agreement, year, month, period;
};

// One --procedure with the request, records and parameters its caller hands it.
struct ProcedureCall {
  std::string name;  // exported name as given; empty: the module's default procedure
  int request = 0;   // GlobalRequest for the call (1 insert, 2 change, 3 delete, 4 select, 6 view); 0 none
  std::vector<FetchRequest> fetches;
  std::vector<std::string> args;  // --arg values, converted to the parameter types of the name
  std::vector<PeriodToClose> periodsToClose;  // in queue order
  std::vector<std::pair<std::string, std::string>> globals;  // --global NAME=VALUE, set before the call
  std::vector<std::string> shownGlobals;                     // --show-global NAME, read after it
};

struct HostOptions {
  bool help = false;
  bool listProcedures = false;
  DatabaseConfig database;  // location empty: the embedded default file
  // The procedures to run one after the other on one thread; always at least one.
  std::vector<ProcedureCall> calls{ProcedureCall{}};
  std::string library;      // empty: $QT1CV_LIBRARY, else ../lib/libqt1cv.so beside the program
  DisplayKind display = DisplayKind::Qt;
  std::string script;  // scripted run on the test display; "-" reads standard input
  std::string journal;  // the call journal's file; empty: none
  std::chrono::milliseconds timeout{std::chrono::seconds(10)};
  bool demo = false;
  // Sets up or brings up to date the database's tables (their owner only) and ends.
  bool initDatabase = false;
  std::vector<AdminCommand> admin;
};

// Reads the arguments after the program name; throws UsageError.
HostOptions parseOptions(const std::vector<std::string>& args);
// Reads the rights letters of --grant: A add, M change, D delete, V view only; "-" none.
RightsFlags parseRightsFlags(const std::string& letters);
// Reads the value of --request: insert, change, delete, select, view (or 1, 2, 3, 4, 6).
int parseRequest(const std::string& text);
// The name of a request value ("select"); "none" for 0.
std::string requestName(int request);
// What --help prints.
std::string helpText();

}  // namespace qt1cv::host
