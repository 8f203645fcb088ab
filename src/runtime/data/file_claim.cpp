#include "runtime/data/file_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace qt1cv {

namespace {

// The companion lock file of `name`, locked for this process; -1 when another holds it or it
// cannot be opened. The lock belongs to this open file, so a second claim in the same process
// is refused as well.
int lockFor(const std::string& name) {
  const std::string lock = name + ".lock";
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string FileClaim::numberedName(const std::string& path, int n) {
  if (n <= 1) return path;
  const std::filesystem::path p(path);
  return (p.parent_path() / (p.stem().string() + "-" + std::to_string(n) + p.extension().string())).string();
}

std::optional<FileClaim> FileClaim::take(const std::string& path, int tries) {
  for (int n = 1; n <= tries; ++n) {
    std::string name = numberedName(path, n);
    if (int fd = lockFor(name); fd >= 0) return FileClaim(std::move(name), fd);
  }
  return std::nullopt;
}

FileClaim::FileClaim(FileClaim&& other) noexcept : name_(std::move(other.name_)), lockFd_(other.lockFd_) {
  other.lockFd_ = -1;
}

FileClaim& FileClaim::operator=(FileClaim&& other) noexcept {
  if (this != &other) {
    release();
    name_ = std::move(other.name_);
    lockFd_ = other.lockFd_;
    other.lockFd_ = -1;
  }
  return *this;
}

FileClaim::~FileClaim() { release(); }

void FileClaim::release() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

}  // namespace qt1cv
