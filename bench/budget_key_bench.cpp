// A clerk's small generation beside another clerk's large one: the time of a 10-line budget
// generated alone, and while another process generates a budget of 100,000 lines (200 items x 25
// periods x (1 value + 16 grouping concepts + 3 surcharges)), on both databases. The large run is
// this program started again with --large-run; the small one is timed from the call of O_COTIZAR
// to its return, as a window makes it.
//
//   bench_budget_key_bench [sqlite|postgres]   (both by default)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "module/quotes/quotes.h"
#include "module_bench_support.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/date.h"
#include "runtime/data/database.h"

extern char** environ;

namespace qt1cv {
namespace {

constexpr int kItems = 200, kPeriods = 25, kConcepts = 16;
constexpr long kLargeLines = long{kItems} * kPeriods * (1 + kConcepts + 3);
constexpr int kSmallPeriods = 10;
const char* kLarge = "GRANDE";
const char* kSmall = "PEQUENO";
constexpr int kAloneRuns = 20;

void opened(FileManager& f) {
  if (!f.isOpen()) f.open();
}

void addItem(const char* agreement, int number, bool withSurcharges) {
  CNVZ.clear();
  CNVZ.CONVENIO = agreement;
  CNVZ.TIPOCTZ = "C";
  CNVZ.CODIGOTIPO = "OF" + std::to_string(number);
  CNVZ.VALORTIPO = 1 + number % 5;
  CNVZ.TARIFA = 1000 + number;
  CNVZ.FECHA_INI_DATE = makeDate(1, 1, 2024);
  CNVZ.FECHA_FIN_DATE = makeDate(12, 31, 2026);
  CNVZ.CPTCONVENIO = "0100";
  if (withSurcharges) {
    CNVZ.AGRUPACIONTIPO = "G16";
    CNVZ.IND_ADMON = "1", CNVZ.PORCT_ADMON = 10, CNVZ.CPTADMON = "0200";
    CNVZ.IND_AIU = "1", CNVZ.PORCT_AIU = 5, CNVZ.CPTAUI = "0300";
    CNVZ.IND_IVA = "1", CNVZ.PORCT_IVA = 19, CNVZ.CPTIVA = "0400";
  }
  Access.CNVZ.insert();
}

void fill(long) {
  for (FileManager* f : {&Access.CNV, &Access.CNVZ, &Access.CAD, &Access.CPV, &Access.PTOM}) opened(*f);
  Transaction tx;
  for (const char* agreement : {kLarge, kSmall}) {
    CNV.clear();
    CNV.CONVENIO = agreement;
    CNV.DESCRIPCION = "Convenio de medida";
    Access.CNV.insert();
  }
  bench::addMonthlyPeriods(kLarge, kPeriods);
  bench::addMonthlyPeriods(kSmall, kSmallPeriods);
  for (int c = 0; c < kConcepts; ++c) {
    CAD.clear();
    CAD.AGRUPACION = "G16";
    CAD.CONCEPTO = std::to_string(1000 + c);
    CAD.PORCENTAJE = 1.5 + c;
    CAD.CLASE = "P";
    Access.CAD.insert();
  }
  for (int i = 0; i < kItems; ++i) addItem(kLarge, i, true);
  addItem(kSmall, 0, false);
  tx.commit();
}

void rawDelete(const std::string& budget) {
  Transaction tx;
  auto st = Database::connection().prepare("DELETE FROM PTOM WHERE PRESUPUESTO = ?");
  st->bind(1, Value(budget));
  st->step();
  tx.commit();
}

long lineCount(const std::string& budget) {
  auto st = Database::connection().prepare("SELECT COUNT(*) FROM PTOM WHERE PRESUPUESTO = ?");
  st->bind(1, Value(budget));
  return st->step() ? static_cast<long>(valueToInt(st->column(0))) : -1;
}

double secondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 10 lines more on the small budget (the engine's own option 2 adds to a budget that exists), so
// that nothing but the generation waits on the other process's write.
double smallRun() {
  return secondsOf([] { O_COTIZAR("N", 2, kSmall, 0); });
}

pid_t startLargeRun(const char* driver) {
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string location = Database::config().location;
  std::vector<char*> argv = {self.data(), const_cast<char*>("--large-run"), const_cast<char*>(driver), location.data(),
                             nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) throw std::runtime_error("spawn");
  return pid;
}

bool running(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == 0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void measure(int db) {
  const char* driver = db == 0 ? "sqlite" : "postgres";
  // The files of this thread are closed first, so that they open on the database measured.
  for (FileManager* f : Access.all())
    while (f->isOpen()) f->close();
  bench::useDatabase("budget-keys", db, kLargeLines, fill);
  for (FileManager* f : {&Access.PTOM, &Access.CNVZ}) opened(*f);
  rawDelete(kSmall);
  smallRun();  // warm
  std::vector<double> alone;
  for (int i = 0; i < kAloneRuns; ++i) alone.push_back(smallRun());

  rawDelete(kLarge);
  std::vector<double> beside;
  pid_t large = 0;
  double largeSeconds = secondsOf([&] {
    large = startLargeRun(driver);
    while (running(large)) beside.push_back(smallRun());
  });
  long largeLines = lineCount(kLarge);
  std::printf("%-10s 10-line generation alone: median %.1f ms, max %.1f ms (%d runs)\n", driver,
              1000 * median(alone), 1000 * *std::max_element(alone.begin(), alone.end()), kAloneRuns);
  if (beside.empty()) beside.push_back(0);
  std::printf("%-10s during a %ld-line run in another process (%.1f s): median %.1f ms, max %.1f ms (%zu runs)\n",
              driver, largeLines, largeSeconds, 1000 * median(beside), 1000 * *std::max_element(beside.begin(), beside.end()),
              beside.size());
  long smallLines = lineCount(kSmall);
  rawDelete(kSmall);
  double after = smallRun();
  std::printf("%-10s %ld-line generation after it: %.1f ms (%ld small-budget lines written in all)\n", driver,
              lineCount(kSmall), 1000 * after, smallLines);
  std::fflush(stdout);
}

// The other process: its own data folder (the run log is one file per folder), then the run.
int largeRun(const char* driver, const char* location) {
  std::string folder = std::filesystem::temp_directory_path() / ("qt1cv-large-run-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ::setenv("QT1CV_DATA_DIR", folder.c_str(), 1);
  bool postgres = std::strcmp(driver, "postgres") == 0;
  Database::configure({postgres ? DatabaseConfig::Kind::PostgreSQL : DatabaseConfig::Kind::SQLite, location});
  O_COTIZAR("N", 2, kLarge, 0);
  std::filesystem::remove_all(folder);
  return 0;
}

}  // namespace
}  // namespace qt1cv

int main(int argc, char** argv) {
  using namespace qt1cv;
  if (argc == 4 && std::strcmp(argv[1], "--large-run") == 0) return largeRun(argv[2], argv[3]);
  std::string folder = std::filesystem::temp_directory_path() / ("qt1cv-budget-key-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ::setenv("QT1CV_DATA_DIR", folder.c_str(), 1);
  std::string only = argc > 1 ? argv[1] : "";
  if (only.empty() || only == "sqlite") measure(0);
  if (only.empty() || only == "postgres") measure(1);
  std::filesystem::remove_all(folder);
  return 0;
}
