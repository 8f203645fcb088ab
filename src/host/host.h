// The host program: opens the database (creating its schema), signs the user on, loads the
// module library, starts it with QT1CV:INIT, runs one exported procedure on a display and stops
// the module with QT1CV:KILL.
#pragma once
#include <istream>
#include <ostream>

#include "host/options.h"
#include "module/frame/exports.h"

namespace qt1cv::host {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // database, sign-on, module or script
constexpr int kExitUsage = 2;   // command line or script that cannot be read

// The module's version text (KRF:CNFOPCION), set before the module starts: the security
// definition's caption and the quote engines' run logs show it.
constexpr const char* kModuleVersion = QT1CV_VERSION_TEXT;

struct HostStreams {
  std::ostream& out;  // help, lists, transcripts
  std::ostream& err;  // notices and errors
  std::istream& in;   // a script given as '-'
};

// What the program hands the host besides its command line.
struct HostSetup {
  std::string programName = "qt1cv";  // argv[0], handed to the display
  // A table linked into the program instead of the library's (tests run the host without it).
  Qt1cvExportsFunction exports = nullptr;
};

// Runs the host as the options say and returns the exit status.
int runHost(const HostOptions& options, HostStreams io, const HostSetup& setup = {});
// main(): reads the command line and runs.
int hostMain(int argc, char** argv);

}  // namespace qt1cv::host
