#include "platform/shell/shell.h"
#include "runtime/core/journal.h"
#include "runtime/report/private_files.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

extern char** environ;

namespace qt1cv {

namespace {

std::mutex openerMutex;
std::function<int(const std::string&)>& opener() {
  static std::function<int(const std::string&)> f;
  return f;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// The opener that could not be started: no opener at all is no program for the file.
int spawnFailure(int error) {
  switch (error) {
    case ENOENT: return 31;  // No program associated with this file
    case ENOMEM:
    case EAGAIN: return 8;  // Not enough memory to run program
    case EACCES:
    case ENOEXEC:
    case ELIBBAD: return 11;  // Invalid program file
    default: return 0;        // Out of memory or file is corrupt when running program
  }
}

// xdg-open's exit status: 0 opened, 1 a wrong command line, 2 no such file, 3 no program for the
// file's type, 4 the program failed.
int openerFailure(int status) {
  if (!WIFEXITED(status)) return 0;
  switch (WEXITSTATUS(status)) {
    case 0: return kShellOpened;
    case 2: return 2;   // File not found
    case 3: return 31;  // No program associated with this file
    default: return 0;  // Out of memory or file is corrupt when running program
  }
}

int xdgOpen(const std::string& path) {
  std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  if (int error = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ); error != 0)
    return spawnFailure(error);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return openerFailure(status);
}

}  // namespace

int shellOpenDocument(const std::string& path) {
  if (journal::on()) journal::call("SHELLOPEN", {journal::text(path)});
  if (!exists(folderOf(path))) return 3;
  if (!exists(path)) return 2;
  if (::access(path.c_str(), R_OK) != 0) return 5;  // the table's entry for a file the user may not read
  keepPrivateReportFolderFor(path);  // the opener may read the file after the program ended
  std::function<int(const std::string&)> f;
  {
    std::lock_guard lock(openerMutex);
    f = opener();
  }
  return f ? f(path) : xdgOpen(path);
}

void setDocumentOpener(std::function<int(const std::string&)> f) {
  std::lock_guard lock(openerMutex);
  opener() = std::move(f);
}

}  // namespace qt1cv
