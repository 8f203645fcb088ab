// The period closing's cost per queue entry (a policy that does nothing, each entry in its own
// transaction) at 1,000 and 10,000 entries, against plain per-entry sqlite3 transactions that
// read each period and mark it closed: BM_ClosingVersusPlain takes both in turns in one run and
// compares the period rows they leave.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "browse_support.h"
#include "module/calendars/closing_run.h"
#include "module/frame/run_log.h"
#include "raw_baseline.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"

namespace qt1cv {
namespace {

namespace fs = std::filesystem;

// Entry i's period: years from 2000, ten months of ten periods each (the keys are short texts).
struct Key {
  std::string year, month, period;
};
// The digits of i spread over the three parts, so no two entries share a period: 1234 gives
// "2012", "3", "4", and 10000 gives "2100", "0", "0".
Key key(long i) { return {std::to_string(2000 + i / 100), std::to_string(i / 10 % 10), std::to_string(i % 10)}; }

// A fresh database of `entries` open periods of one agreement whose policy does nothing.
std::string prepare(long entries) {
  bench::installHeadless();
  // The process id in the name keeps two runs at the same time apart; RemoveFolder below must
  // build the same name.
  fs::path folder = fs::temp_directory_path() / ("qt1cv-closing-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
  ::setenv("QT1CV_DATA_DIR", folder.c_str(), 1);
  fs::path file = folder / ("closing-" + std::to_string(entries) + ".sqlite");
  // A file left by the other benchmark at this size is removed first, so the inserts below meet no
  // existing keys.
  fs::remove(file);
  Database::configure({DatabaseConfig::Kind::SQLite, file.string()});
  GLO.PATHDLL = std::string(QT1CV_TEST_POLICIES) + "/";
  // The files are still open on return, and each benchmark closes them itself.
  for (RelationManager* f : {&Relate.CNV, &Relate.CPV, &Relate.VSV, &Relate.PLT, &Relate.RRU}) f->open();
  Transaction tx;
  CNV.clear();
  CNV.CONVENIO = "B001";
  CNV.PLTFCT = "NOTHING";
  Access.CNV.insert();
  // Counts from 1 to `entries`, as `queueAll` and the raw loop do; the three must agree for each
  // entry to find its period.
  for (long i = 1; i <= entries; ++i) {
    CPV.clear();
    CPV.CONVENIO = "B001";
    Key k = key(i);
    CPV.ANO = k.year;
    CPV.MES = k.month;
    CPV.PERIODO = k.period;
    if (Access.CPV.insert() != Level::Benign) throw std::runtime_error("period not added");
  }
  tx.commit();
  return file.string();
}

// Queues the periods that `prepare` added, in the same order. Whatever an earlier run left is
// freed first, and the buffer starts blank for each entry so that no field carries over from the
// last one.
void queueAll(long entries) {
  auto q = GLO.QCNV.lock();
  q->free();
  for (long i = 1; i <= entries; ++i) {
    q->buffer = QCNVEntry{};
    q->buffer.CONVENIO = "B001";
    Key k = key(i);
    q->buffer.ANO = k.year;
    q->buffer.MES = k.month;
    q->buffer.PRD = k.period;
    q->add();
  }
}

// Undoes a run's closing through a short-lived connection of its own. The file holds a single
// agreement, so the update needs no condition.
void reopenPeriods(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "UPDATE CPV SET ESTADO = ''", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void BM_ClosingRun(benchmark::State& state) {
  long entries = state.range(0);
  std::string file = prepare(entries);
  for (auto _ : state) {
    state.PauseTiming();
    // A run uses up the queue and closes the periods, so both are restored before each iteration,
    // outside the measured time.
    reopenPeriods(file);
    queueAll(entries);
    state.ResumeTiming();
    closePeriods(ClosingSettings{});
    state.PauseTiming();
    if (GLO.QCNV.lock()->records() != 0) state.SkipWithError("the run left periods open");
    state.ResumeTiming();
  }
  // The rate is entries / 1e6 * iterations / seconds, and inverting it gives microseconds per
  // entry: 1,000 entries in 50 ms make 0.02, inverted 50.
  state.counters["us_per_entry"] =
      benchmark::Counter(static_cast<double>(entries) / 1e6, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
  for (RelationManager* f : {&Relate.CNV, &Relate.CPV, &Relate.VSV, &Relate.PLT, &Relate.RRU}) f->close();
  Database::closeThreadConnection();
}

// The closing of every entry against the plain per-entry transactions, in turns in one run on one
// database file; after each run every period must be closed, and the periods' rows of both ways
// must be the same.
class PlainClosing {
 public:
  PlainClosing(long entries, const std::string& file) : entries_(entries), db_(bench::openRawSqlite(file)) {
    read_ = bench::rawPrepare(db_, "SELECT * FROM CPV WHERE CONVENIO = ? AND ANO = ? AND MES = ? AND PERIODO = ?");
    mark_ = bench::rawPrepare(db_, "UPDATE CPV SET ESTADO = '1' WHERE CONVENIO = ? AND ANO = ? AND MES = ? AND PERIODO = ?");
  }
  ~PlainClosing() {
    sqlite3_finalize(read_);
    sqlite3_finalize(mark_);
    sqlite3_close(db_);
  }
  double closing() {
    bench::rawRun(db_, "UPDATE CPV SET ESTADO = ''");
    queueAll(entries_);
    double seconds = bench::timed([] { closePeriods(ClosingSettings{}); });
    if (GLO.QCNV.lock()->records() != 0) throw std::runtime_error("the run left periods open");
    check("the closing");
    return seconds;
  }
  double plain() {
    bench::rawRun(db_, "UPDATE CPV SET ESTADO = ''");
    double seconds = bench::timed([&] {
      for (long i = 1; i <= entries_; ++i) closeOne(key(i));
    });
    check("the plain loop");
    return seconds;
  }

 private:
  [[gnu::noinline]] void closeOne(const Key& k) {
    bench::rawRun(db_, "BEGIN IMMEDIATE");
    for (sqlite3_stmt* st : {read_, mark_}) {
      sqlite3_bind_text(st, 1, "B001", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, k.year.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, k.month.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 4, k.period.c_str(), -1, SQLITE_STATIC);
      while (sqlite3_step(st) == SQLITE_ROW) {
      }
      sqlite3_reset(st);
    }
    bench::rawRun(db_, "COMMIT");
  }
  // Every period closed, and nothing else of the rows changed by either way.
  void check(const char* who) {
    bench::Rows now = bench::sqliteRows(db_, "SELECT * FROM CPV ORDER BY _rid");
    if (first_.empty()) first_ = std::move(now);
    else bench::requireSameRows(now, first_, who);
    if (!bench::sqliteRows(db_, "SELECT 1 FROM CPV WHERE ESTADO <> '1'").empty())
      throw std::runtime_error(std::string(who) + " left periods open");
  }
  long entries_;
  sqlite3* db_;
  sqlite3_stmt* read_ = nullptr;
  sqlite3_stmt* mark_ = nullptr;
  bench::Rows first_;
};

void BM_ClosingVersusPlain(benchmark::State& state) {
  long entries = state.range(0);
  {
    PlainClosing plain(entries, prepare(entries));
    bench::interleaved(state, [&] { return plain.closing(); }, [&] { return plain.plain(); });
  }
  state.counters["entries"] = static_cast<double>(entries);
  for (RelationManager* f : {&Relate.CNV, &Relate.CPV, &Relate.VSV, &Relate.PLT, &Relate.RRU}) f->close();
  Database::closeThreadConnection();
}

// The benchmark's own folder goes when the process ends.
struct RemoveFolder {
  ~RemoveFolder() { fs::remove_all(fs::temp_directory_path() / ("qt1cv-closing-bench-" + std::to_string(::getpid()))); }
} removeFolder;

BENCHMARK(BM_ClosingRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClosingVersusPlain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
