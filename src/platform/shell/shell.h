// Opening a document with the user's default program for its type.
#pragma once
#include <functional>
#include <string>

namespace qt1cv {

// Result codes of the open-document call: above 32 is success; 2 file not found, 3 path not
// found, 31 no program associated with the file, 0 out of memory or corrupt; other values up to 32
// are other failures.
constexpr int kShellOpened = 42;

// Opens `path` with the desktop's default opener (xdg-open), started with an argument vector and
// never through a shell.
int shellOpenDocument(const std::string& path);

// Replaces the opener (tests, or a desktop without xdg-open); an empty function restores it.
void setDocumentOpener(std::function<int(const std::string& path)> opener);

}  // namespace qt1cv
