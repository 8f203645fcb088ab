/*
 * Makes private temporary folders and writes, replaces and reads whole files, reporting failure by
 * the return value and a message in `error`. A replacement is first written in full through
 * writeNewFile under a temporary name and then renamed over the target, so a failed write leaves
 * the old contents in place. Most messages take their cause from errno, so they are built before
 * any cleanup call that could change it.
 */
#include "runtime/core/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace qt1cv {

namespace {

std::string reason(const std::string& what, const std::filesystem::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

// write may accept fewer bytes than offered, so the accepted prefix is dropped and the rest
// offered again: 4 taken of 10 leaves 6. An interrupted call is retried; a zero return counts as
// failure, so the loop cannot spin.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::filesystem::path makePrivateFolder(const std::string& prefix, std::string& error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  std::vector<char> pattern;
  std::string text = base + "/" + prefix + "XXXXXX";
  pattern.assign(text.begin(), text.end());
  // mkdtemp fills in the X's in place, so it needs a writable, NUL-terminated buffer.
  pattern.push_back('\0');
  if (!::mkdtemp(pattern.data())) {
    error = reason("No se pudo crear la carpeta", text);
    return {};
  }
  return std::filesystem::path(pattern.data());
}

bool writeNewFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = reason("No se pudo crear", file);
    return false;
  }
  bool written = writeAll(fd, bytes);
  // close can report a write error that write did not, so its failure also counts.
  if (::close(fd) != 0) written = false;
  if (!written) {
    error = reason("No se pudo escribir", file);
    ::unlink(file.c_str());
  }
  return written;
}

bool replaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  struct stat st {};
  // lstat looks at a link itself, not its target. A missing file passes, and the rename creates
  // it.
  if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "No es un archivo: " + file.string();
    return false;
  }
  static std::atomic<unsigned> serial{0};
  std::filesystem::path temporary = file;
  // The process id separates processes and the serial separates calls within one. Staying in the
  // same folder lets rename swap the file in one step.
  temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
  if (!writeNewFile(temporary, bytes, error)) return false;
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    error = reason("No se pudo reemplazar", file);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool readWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = reason("No se pudo leer", file);
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return true;
}

}  // namespace qt1cv
