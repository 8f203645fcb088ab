#include "runtime/report/private_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace qt1cv {

namespace fs = std::filesystem;

namespace {

fs::path temporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

// The process id in a folder name "qt1cv-<pid>-...", or 0 when the name is not one.
pid_t processOfFolder(const std::string& name) {
  const std::string prefix = "qt1cv-";
  if (name.rfind(prefix, 0) != 0) return 0;
  std::size_t dash = name.find('-', prefix.size());
  if (dash == std::string::npos || dash == prefix.size() || dash - prefix.size() > 9) return 0;
  pid_t pid = 0;
  for (std::size_t i = prefix.size(); i < dash; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

bool processRuns(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

struct ProcessFolder {
  fs::path path;
  pid_t owner = 0;  // a child forked from the process never removes its parent's folder
  std::atomic<bool> made{false};  // path and owner are set
  std::atomic<bool> kept{false};
};

ProcessFolder& processFolder() {
  static ProcessFolder folder;
  return folder;
}

void removeProcessFolder() {
  ProcessFolder& f = processFolder();
  if (!f.made || f.owner != ::getpid() || f.kept) return;
  std::error_code ignored;
  fs::remove_all(f.path, ignored);
}

}  // namespace

void removeAbandonedReportFolders(const fs::path& base, std::chrono::seconds age) {
  const auto now = std::chrono::system_clock::now();
  std::error_code ec;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& folder = it->path();
    pid_t pid = processOfFolder(folder.filename().string());
    struct stat st {};
    if (pid <= 0 || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
    auto changed = std::chrono::system_clock::from_time_t(st.st_mtime);
    if (now - changed <= age || processRuns(pid)) continue;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
}

void removeAbandonedReportFolders() { removeAbandonedReportFolders(temporaryFolder(), std::chrono::hours(24)); }

const fs::path& privateReportFolder() {
  static std::once_flag once;
  std::call_once(once, [] {
    fs::path base = temporaryFolder();
    removeAbandonedReportFolders();
    std::string pattern = (base / ("qt1cv-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("no private folder for reports: " + std::string(std::strerror(errno)));
    ProcessFolder& f = processFolder();
    f.path = name.data();
    f.owner = ::getpid();
    f.made = true;
    std::atexit(removeProcessFolder);
  });
  return processFolder().path;
}

void keepPrivateReportFolderFor(const std::string& path) {
  ProcessFolder& f = processFolder();
  if (!f.made || path.empty()) return;
  std::error_code ec;
  fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
  fs::path folder = fs::weakly_canonical(f.path, ec);
  auto [inFolder, inFile] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  if (inFolder == folder.end() && inFile != file.end()) f.kept = true;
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
