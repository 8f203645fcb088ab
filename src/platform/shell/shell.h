// Opening a document with the user's default program for its type.
#pragma once
#include <functional>
#include <string>

namespace qt1cv {

// Result codes of the open-document call: above 32 is success; 2 file not found, 3 path not
// found, 5 a file the user may not read, 8 no memory to start the opener, 11 an opener that
// cannot run, 31 no program associated with the file (or no opener at all), 0 the program failed.
constexpr int kShellOpened = 42;

// Opens `path` with the desktop's default opener (xdg-open), started with an argument vector and
// never through a shell. A file of the reports' private folder keeps that folder after the
// program ends, for the opener to read.
int shellOpenDocument(const std::string& path);

// Replaces the opener (tests, or a desktop without xdg-open); an empty function restores it.
void setDocumentOpener(std::function<int(const std::string& path)> opener);

}  // namespace qt1cv
