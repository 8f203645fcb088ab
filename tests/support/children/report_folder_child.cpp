// A program that writes one file into its private report folder and ends normally:
//   report_folder_child [open]
// prints the folder's path; with "open", first hands the file to the shell-open routine (whose
// opener only answers that it opened it).
#include <cstring>
#include <iostream>

#include "platform/shell/shell.h"
#include "runtime/report/private_files.h"

int main(int argc, char** argv) {
  using namespace qt1cv;
  const std::filesystem::path& folder = privateReportFolder();
  std::string file = (folder / "R1-1.pdf").string(), error;
  if (!writePrivateFile(file, "%PDF-1.4\n", error)) {
    std::cerr << error << "\n";
    return 1;
  }
  if (argc > 1 && std::strcmp(argv[1], "open") == 0) {
    setDocumentOpener([](const std::string&) { return kShellOpened; });
    if (shellOpenDocument(file) != kShellOpened) return 1;
  }
  std::cout << folder.string() << std::endl;
  return 0;
}
