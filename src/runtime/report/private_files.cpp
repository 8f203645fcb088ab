/*
 * Names, creates and writes the files that hold reports. newReportBase() gives a name inside the
 * folder that privateReportFolder() makes on first use, and writePrivateFile() takes a path
 * through a PrivateFile's create, write and close in that order. A failed write is remembered
 * until the close, whose result a caller must check, since the destructor closes without reporting
 * anything.
 */
#include "runtime/report/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>


namespace qt1cv {

const std::filesystem::path& privateReportFolder() {
  static std::once_flag once;
  static std::filesystem::path folder;
  // If the folder cannot be made, the exception leaves the flag unset, so the next call tries
  // again.
  std::call_once(once, [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    std::string pattern = base + "/qt1cv-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer ending in a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("no private folder for reports: " + std::string(std::strerror(errno)));
    folder = name.data();
  });
  return folder;
}

std::filesystem::path newReportBase() {
  thread_local int reports = 0;
  static std::atomic<int> threads{0};
  // The thread number comes from a shared atomic counter and the report number from the thread's
  // own, so names differ without a lock: the third report of the second thread is "R2-3".
  thread_local int thread = ++threads;
  return privateReportFolder() / ("R" + std::to_string(thread) + "-" + std::to_string(++reports));
}

PrivateFile::~PrivateFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool PrivateFile::create(const std::filesystem::path& path, std::string& error) {
  // Nothing there to remove is not a failure. If an entry appears again before the open below,
  // O_EXCL makes that open fail.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    error = path.string() + ": " + std::strerror(errno);
    return false;
  }
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    error = path.string() + ": " + std::strerror(errno);
    return false;
  }
  failed_ = false;
  return true;
}

// One write may take only part of the bytes, so the loop goes on with the rest: 4 of 10 taken
// leaves 6. An interrupted call is repeated; after a failure, further calls write nothing and
// return false.
bool PrivateFile::write(std::string_view bytes) {
  while (!bytes.empty() && !failed_) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failed_ = true;
    else bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return !failed_;
}

bool PrivateFile::close() {
  if (fd_ < 0) return !failed_;
  // The descriptor is closed first, so it is released even when an earlier write failed.
  bool ok = ::close(fd_) == 0 && !failed_;
  fd_ = -1;
  return ok;
}

bool writePrivateFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  PrivateFile f;
  if (!f.create(path, error)) return false;
  // After a failed write the close is skipped, so errno still belongs to the write; the destructor
  // closes the file.
  if (f.write(bytes) && f.close()) return true;
  error = path.string() + ": " + std::strerror(errno ? errno : EIO);
  return false;
}

}  // namespace qt1cv
