// The call journal: when a run asks for it (qt1cv --journal FILE), every call of the framework
// and calculation libraries, every start-up and shutdown call of a sibling module, and every
// request to open a document or show help writes one line, in the order of the calls:
//
//   O_VERIFI("ana", "QT1CV", "Qt1cv:BrwCNV") KRF:PROCESO="Qt1cv:BrwCNV"
//   QTCOMUN:INIT(host, host)
//
// Texts are written in double quotes (a quote or backslash inside gets a backslash, a control
// character is written \xNN), numbers as they are, objects by the name their owner gave them
// (host, module) or null. Lines from several threads never mix.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qt1cv::journal {

// Starts writing to `path` (created 0600, replaced when it exists, never through a symbolic
// link); throws std::runtime_error when it cannot. stop() closes it.
void start(const std::string& path);
void stop();
// True while a journal is being written: callers build no line otherwise.
bool on();

// One line: NAME(ARG, ARG, ...) and, when given, a blank and `after`.
void call(std::string_view name, const std::vector<std::string>& args, const std::string& after = {});

// Argument forms.
std::string text(std::string_view value);
std::string number(long value);
std::string list(const std::vector<std::string>& values);  // [a, b, c]
// An object by the name it was given, "null" for none, "unnamed" for one never named.
void nameObject(const void* object, const std::string& name);
std::string object(const void* object);

}  // namespace qt1cv::journal
