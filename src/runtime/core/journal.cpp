/*
 * Writes each call as one line to a descriptor shared by the whole process. start() opens the file
 * and sets the flag that on() reads without locking; call() builds its line first and takes the
 * mutex just for the write. The same mutex guards the table of object names, and it is not
 * recursive, so arguments reach call() already formatted.
 */
#include "runtime/core/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>

namespace qt1cv::journal {

namespace {

std::mutex mutex;
int descriptor = -1;
std::atomic<bool> writing{false};

// The table has no lock of its own: hold the mutex while using it. It is built at first use, so it
// does not depend on the order of static initialisation.
std::map<const void*, std::string>& names() {
  static std::map<const void*, std::string> table;
  return table;
}

void writeAll(int fd, const std::string& line) {
  std::size_t done = 0;
  while (done < line.size()) {
    // write() may accept part of the line, so the loop goes on from the first byte not yet
    // written.
    ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk loses journal lines, never the run
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

void start(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write the journal " + path + ": " + std::strerror(errno));
  std::lock_guard lock(mutex);
  // The new file is already open here, so a failed start leaves a running journal untouched.
  if (descriptor >= 0) ::close(descriptor);
  descriptor = fd;
  writing = true;
}

void stop() {
  std::lock_guard lock(mutex);
  writing = false;
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

bool on() { return writing.load(std::memory_order_relaxed); }

void call(std::string_view name, const std::vector<std::string>& args, const std::string& after) {
  if (!on()) return;
  std::string line(name);
  line += "(";
  for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
  line += ")";
  if (!after.empty()) line += " " + after;
  line += "\n";
  std::lock_guard lock(mutex);
  // stop() may have run since the check of on(), so the descriptor is tested again under the lock.
  if (descriptor >= 0) writeAll(descriptor, line);
}

std::string text(std::string_view value) {
  std::string out = "\"";
  // Unsigned, because bytes from 0x80 up could be negative as plain char and be taken for control
  // characters.
  for (unsigned char c : value) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string number(long value) { return std::to_string(value); }

std::string list(const std::vector<std::string>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + values[i];
  return out + "]";
}

void nameObject(const void* object, const std::string& name) {
  std::lock_guard lock(mutex);
  names()[object] = name;
}

std::string object(const void* object) {
  if (!object) return "null";
  std::lock_guard lock(mutex);
  auto it = names().find(object);
  return it == names().end() ? "unnamed" : it->second;
}

}  // namespace qt1cv::journal
