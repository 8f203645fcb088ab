#include "platform/shell/shell.h"
#include "runtime/core/journal.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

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

// xdg-open's exit status: 0 opened, 2 no such file, 3 no tool found, 4 the action failed.
int xdgOpen(const std::string& path) {
  std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return 31;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status)) return 31;
  switch (WEXITSTATUS(status)) {
    case 0: return kShellOpened;
    case 2: return 2;
    default: return 31;
  }
}

}  // namespace

int shellOpenDocument(const std::string& path) {
  if (journal::on()) journal::call("SHELLOPEN", {journal::text(path)});
  if (!exists(folderOf(path))) return 3;
  if (!exists(path)) return 2;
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
