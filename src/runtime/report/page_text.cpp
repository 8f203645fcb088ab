// The text of a PDF's pages, read by pdftotext (poppler-utils) in its layout mode.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/report/output.h"

extern char** environ;

namespace qt1cv {

namespace {

// Runs pdftotext over the file and returns what it wrote; false when it could not run or failed.
bool runPdfToText(const std::filesystem::path& pdf, std::string& out) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string file = pdf.string();
  char program[] = "pdftotext", layout[] = "-layout", encoding[] = "-enc", utf8[] = "UTF-8", toStdout[] = "-";
  char* argv[] = {program, layout, encoding, utf8, file.data(), toStdout, nullptr};
  pid_t pid = 0;
  int spawned = ::posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    return false;
  }
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::vector<std::string> pdfPageTexts(const std::filesystem::path& pdf) {
  std::string all;
  if (!runPdfToText(pdf, all)) return {};
  // pdftotext ends every page with a form feed.
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t ff = all.find('\f'); ff != std::string::npos; ff = all.find('\f', start)) {
    pages.push_back(all.substr(start, ff - start));
    start = ff + 1;
  }
  if (start < all.size() && all.find_first_not_of("\n", start) != std::string::npos) pages.push_back(all.substr(start));
  return pages;
}

}  // namespace qt1cv
