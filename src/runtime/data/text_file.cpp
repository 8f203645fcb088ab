#include "runtime/data/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "runtime/core/text.h"

namespace qt1cv {

void TextFile::setName(std::string path) {
  close();
  path_ = std::move(path);
}

// A new private file beside the old one takes its place by a rename: whatever was at the path
// (a symlink planted there included) is replaced, never written through.
bool TextFile::create() {
  close();
  std::string temporary = path_ + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path_.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool TextFile::open() {
  if (file_) return true;
  int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  file_ = ::fdopen(fd, "a");
  if (!file_) ::close(fd);
  return file_ != nullptr;
}

void TextFile::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool TextFile::remove() {
  close();
  return ::unlink(path_.c_str()) == 0;
}

bool TextFile::exists() const {
  struct stat st;
  return ::lstat(path_.c_str(), &st) == 0;
}

bool TextFile::add(const std::string& text) {
  if (!file_ && !open()) return false;
  std::string line = padToWidth(text, width_);
  line += '\n';
  bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
  std::fflush(file_);
  return ok;
}

long TextFile::size() const {
  struct stat st;
  if (::lstat(path_.c_str(), &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

}  // namespace qt1cv
