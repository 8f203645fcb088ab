/*
 * Runs a throwaway PostgreSQL server for the test process and hands each caller a schema of its
 * own in it. The first call of shared() sweeps away clusters whose owning process is gone, makes a
 * private folder, fills its data folder, starts the server there and waits until it answers. The
 * single administrator connection, used under the mutex, then creates the schemas. stop() ends the
 * server and deletes the folder, both at process exit and after a failed start.
 */
#include "support/pg_cluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace qt1cv {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kDefaultBinDir = "/usr/lib/postgresql/15/bin";
constexpr const char* kPort = "5432";
// The sweep picks folders by this prefix. The kept template "qt1cv-pg15-template-" and the work
// folder "qt1cv-pginit-" do not begin with it, so they are left alone.
constexpr const char* kClusterPrefix = "qt1cv-pg-";
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kStopLimit = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(10);

[[noreturn]] void failure(const std::string& what) { throw std::runtime_error("PostgreSQL test cluster: " + what); }

// The server refuses to run as root: then it runs as the "postgres" user of the server package.
struct ServerUser {
  bool switching = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

ServerUser serverUser() {
  if (geteuid() != 0) return {false, geteuid(), getegid()};
  const passwd* pw = getpwnam("postgres");
  if (!pw) failure("running as root needs the user \"postgres\" that the PostgreSQL server package creates");
  return {true, pw->pw_uid, pw->pw_gid};
}

fs::path serverProgram(const char* name) {
  const char* dir = std::getenv("QT1CV_PG_BINDIR");
  fs::path program = fs::path(dir && *dir ? dir : kDefaultBinDir) / name;
  if (access(program.c_str(), X_OK) != 0)
    failure(program.string() + " not found: install the PostgreSQL 15 server (package postgresql-15) or set QT1CV_PG_BINDIR");
  return program;
}

// $TMPDIR when a socket path below it stays short enough, else /tmp.
fs::path baseDir() {
  // A socket path is limited to 108 bytes on Linux. A base of 59 characters, "/qt1cv-pg-XXXXXX"
  // (16) and "/.s.PGSQL.5432" (14) come to 89, which fits.
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && *tmp && std::strlen(tmp) < 60 && fs::is_directory(tmp)) return tmp;
  return "/tmp";
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string logTail(const fs::path& log) {
  std::string text = readFile(log);
  return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
}

// A new folder of the server user's.
fs::path privateDir(const fs::path& base, const std::string& prefix, const ServerUser& user) {
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) failure("cannot make a folder in " + base.string() + ": " + std::strerror(errno));
  // When the tests run as root the new folder belongs to root, and the server user could not write
  // its data there.
  if (user.switching && chown(pattern.c_str(), user.uid, user.gid) != 0)
    failure("cannot give " + pattern + " to the server user: " + std::strerror(errno));
  return pattern;
}

// Starts `args` as the server user, its output appended to `log`.
pid_t spawn(const ServerUser& user, std::vector<std::string> args, const fs::path& log) {
  // The returned pid is then that of runuser, so stop() takes the server's own pid from
  // postmaster.pid.
  if (user.switching) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) failure("cannot start " + args[0] + ": " + std::strerror(rc));
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

void runToEnd(const ServerUser& user, const std::vector<std::string>& args, const fs::path& log) {
  int status = waitFor(spawn(user, args, log));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failure(args[0] + " failed:\n" + logTail(log));
}

// Signal 0 only tests for the process; EPERM means it exists under another user. Zero and negative
// numbers would address process groups, so they count as not alive.
bool alive(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

// Gives the first number in the file, which in postmaster.pid is the server's pid, or 0 when the
// file is missing or does not begin with a number.
pid_t pidIn(const fs::path& file) {
  std::ifstream in(file);
  long pid = 0;
  return in >> pid ? static_cast<pid_t>(pid) : 0;
}

// The server works in its data folder: a process that does not is not that server.
bool serverOf(pid_t pid, const fs::path& data) {
  std::error_code ec;
  fs::path cwd = fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", ec);
  return !ec && cwd == fs::weakly_canonical(data, ec);
}

bool awaitEnd(pid_t pid) {
  for (auto deadline = Clock::now() + kStopLimit; alive(pid); std::this_thread::sleep_for(kPollInterval))
    if (Clock::now() > deadline) return false;
  return true;
}

// Waits for a child of ours to end.
bool reaped(pid_t child) {
  for (auto deadline = Clock::now() + kStopLimit;; std::this_thread::sleep_for(kPollInterval)) {
    pid_t r = waitpid(child, nullptr, WNOHANG);
    // An error other than EINTR means there is no such child left to wait for, which counts as
    // ended.
    if (r == child || (r < 0 && errno != EINTR)) return true;
    if (Clock::now() > deadline) return false;
  }
}

// Removes the clusters of test processes that died without stopping theirs.
void sweepAbandoned(const fs::path& base) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(base, ec)) {
    if (!entry.path().filename().string().starts_with(kClusterPrefix)) continue;
    pid_t owner = pidIn(entry.path() / "owner");
    // A missing owner file may mean a cluster another process is just making, so the folder is
    // kept.
    if (owner == 0 || alive(owner)) continue;
    fs::path data = entry.path() / "data";
    pid_t server = pidIn(data / "postmaster.pid");
    // Pids are reused, so an old postmaster.pid may name an unrelated process, which must not be
    // signalled.
    if (alive(server) && serverOf(server, data) && kill(server, SIGQUIT) == 0) awaitEnd(server);
    fs::remove_all(entry.path(), ec);
  }
}

bool usableTemplate(const fs::path& dir, const ServerUser& user) {
  struct stat st {};
  std::error_code ec;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == user.uid && (st.st_mode & 077) == 0 &&
         fs::exists(dir / "PG_VERSION", ec);
}

// A new cluster's data folder: a copy of one made earlier by initdb (kept for later test
// processes), as initdb takes most of the time of a start.
void makeDataFolder(const ServerUser& user, const fs::path& base, const fs::path& data, const fs::path& log) {
  fs::path kept = base / ("qt1cv-pg15-template-" + std::to_string(user.uid));
  if (usableTemplate(kept, user)) {
    // The -a option keeps owner and mode, which the server checks on its data folder.
    runToEnd(user, {"cp", "-a", kept.string(), data.string()}, log);
    return;
  }
  runToEnd(user,
           {serverProgram("initdb").string(), "-D", data.string(), "-A", "trust", "-E", "UTF8", "--locale=C.UTF-8", "-U",
            "postgres", "-N"},
           log);
  // Published by a rename, so that a process never copies a half-made one.
  fs::path work = privateDir(base, "qt1cv-pginit-", user);
  runToEnd(user, {"cp", "-a", data.string(), (work / "data").string()}, log);
  std::error_code ec;
  // When another process has published first, the rename fails on its non-empty folder. The error
  // is dropped, as this cluster already has its own data.
  fs::rename(work / "data", kept, ec);
  fs::remove_all(work, ec);
}

std::string quotedValue(const std::string& value, char quote) {
  std::string out(1, quote);
  for (char c : value) {
    // The value a'b becomes 'a\'b', a form that both connection strings and postgresql.conf
    // accept.
    if (c == quote || c == '\\') out += '\\';
    out += c;
  }
  return out + quote;
}

void writeSettings(const fs::path& data, const fs::path& socketDir) {
  // Appended because the last setting of a name wins over those initdb wrote.
  std::ofstream conf(data / "postgresql.conf", std::ios::app);
  conf << "\nlisten_addresses = ''\n"
       << "unix_socket_directories = " << quotedValue(socketDir.string(), '\'') << "\n"
       << "port = " << kPort << "\n"
       << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\nshared_buffers = 16MB\n";
  if (!conf) failure("cannot write the settings of " + data.string());
}

}  // namespace

PgCluster& PgCluster::shared() {
  static PgCluster cluster;
  return cluster;
}

PgCluster::PgCluster() {
  ServerUser user = serverUser();
  fs::path postgres = serverProgram("postgres");
  fs::path base = baseDir();
  sweepAbandoned(base);
  root_ = privateDir(base, kClusterPrefix, user);
  owner_ = getpid();
  // Read by sweepAbandoned() in later processes to tell whether this one is still alive.
  std::ofstream(root_ / "owner") << owner_ << "\n";
  try {
    fs::path data = root_ / "data";
    makeDataFolder(user, base, data, root_ / "setup.log");
    writeSettings(data, root_);
    server_ = spawn(user, {postgres.string(), "-D", data.string()}, root_ / "server.log");
    std::string ping = conninfo("postgres") + " connect_timeout=5";
    for (auto deadline = Clock::now() + kStartLimit; PQping(ping.c_str()) != PQPING_OK;) {
      if (waitpid(server_, nullptr, WNOHANG) == server_) {
        // The child is already reaped and its pid may be reused, so stop() must not signal it.
        server_ = 0;
        failure("the server ended while starting:\n" + logTail(root_ / "server.log"));
      }
      if (Clock::now() > deadline) failure("the server did not start:\n" + logTail(root_ / "server.log"));
      std::this_thread::sleep_for(kPollInterval);
    }
    admin_ = openPostgres(conninfo("postgres"));
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the server and the
    // folder are cleared here.
    stop();
    throw;
  }
}

PgCluster::~PgCluster() {
  // A forked child inherits the object but must leave its parent's server running.
  if (getpid() != owner_) return;
  try {
    stop();
  } catch (...) {
  }
}

void PgCluster::stop() {
  admin_.reset();
  if (server_ > 0) {
    // Immediate shutdown: the data is thrown away.
    pid_t postmaster = pidIn(root_ / "data" / "postmaster.pid");
    // Without a pid in the file the server's own process is not known, and the started program
    // gets SIGTERM instead.
    if (postmaster > 0) kill(postmaster, SIGQUIT);
    else kill(server_, SIGTERM);
    if (!reaped(server_)) {
      // Reached when the child outlives the ten seconds of kStopLimit. SIGKILL cannot be ignored,
      // so the wait after it has no limit.
      if (postmaster > 0) kill(postmaster, SIGKILL);
      kill(server_, SIGKILL);
      waitFor(server_);
    }
    server_ = 0;
  }
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string PgCluster::conninfo(const std::string& db) const { return conninfo(db, "postgres"); }

std::string PgCluster::conninfo(const std::string& db, const std::string& user) const {
  return "host=" + quotedValue(root_.string(), '\'') + " port=" + kPort + " dbname=" + quotedValue(db, '\'') +
         " user=" + quotedValue(user, '\'');
}

void PgCluster::administer(const std::string& sql) {
  std::lock_guard lock(mutex_);
  admin_->execute(sql);
}

std::string PgCluster::freshDatabase() {
  std::lock_guard lock(mutex_);
  // The first schema is t1, and no number comes twice in a cluster. The search_path option puts
  // each connection made with the returned text into that schema, inside the one database
  // "postgres".
  std::string schema = "t" + std::to_string(++schemas_);
  admin_->execute("CREATE SCHEMA " + schema);
  return conninfo("postgres") + " options='-c search_path=" + schema + "'";
}

}  // namespace qt1cv
