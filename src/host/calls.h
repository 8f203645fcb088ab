// The host's calls of exported procedures as their callers make them: the record buffers a
// caller positions (--fetch), the request it sets (--request), the parameters it passes (--arg,
// converted to the types the exported name declares), and what the call hands back
// (GlobalResponse, and for a select the key of the record chosen).
#pragma once
#include <string>
#include <vector>

#include "host/module_library.h"
#include "host/options.h"

namespace qt1cv::host {

// The types an exported name declares after its "@F": "sb" a STRING (const char*), "Uc" a BYTE
// (unsigned char). Throws ModuleError for a type the host cannot pass.
enum class ParameterType { String, Byte };
std::vector<ParameterType> parameterTypes(const std::string& exportedName);

// A parameter ready to pass.
struct Argument {
  ParameterType type = ParameterType::String;
  std::string text;
  unsigned char byte = 0;
};

// One call checked against the module and the data files before anything runs.
struct PreparedCall {
  std::string exportedName;
  void* function = nullptr;
  int request = 0;
  std::vector<FetchRequest> fetches;
  std::vector<Argument> arguments;
  std::vector<PeriodToClose> periodsToClose;
  std::vector<std::pair<std::string, std::string>> globals;
  std::vector<std::string> shownGlobals;
};

// Resolves the name, converts the arguments and checks each --fetch (the file exists, the key
// has the right number of components of the right kinds, and a record with that key is there)
// and each --close-period (its values fit the queue's fields).
// Throws ModuleError or std::runtime_error with a message that names what is wrong.
PreparedCall prepareCall(const ModuleLibrary& module, const ProcedureCall& call);

// What a call handed back.
struct CallOutcome {
  std::string exportedName;
  int request = 0;
  int response = 0;                 // GlobalResponse after the call
  // select: "FILE=KEY" of each buffer the caller positioned, then of each other one the call changed
  std::vector<std::string> chosen;
  std::string refused;              // the procedure name string whose rights check refused the call
  std::vector<std::string> globals;  // "GLO:TREG=3" of each --show-global, read after the call
  // The closing queue GLO:QCNV after the call, one entry a line with its mark: "C002,2024,02,01
  // ESTADO "1"", shown after a call that was given periods to close or left entries there.
  std::vector<std::string> closingQueue;
  bool showQueue = false;
};

// Makes the call on the calling thread (the procedure's): positions the buffers, adds the periods
// to close to the end of GLO:QCNV, sets the globals given, sets GlobalRequest, calls, and reads
// the outcome. Throws std::runtime_error when a fetch fails.
CallOutcome makeCall(const PreparedCall& call);

// "QT1CV:SLCCNV@F (select): GlobalResponse 1 completed, chose CNV=C002", then a line for each
// entry of the closing queue: "GLO:QCNV 1: C002,2024,02,01 ESTADO "1"".
std::string describeOutcome(const CallOutcome& outcome);

}  // namespace qt1cv::host
