// The period closing's cost per queue entry (a policy that does nothing, each entry in its own
// transaction) at 1,000 and 10,000 entries, against raw per-entry transactions that update the
// same period rows through sqlite3 in the same run.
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

// Raw: per entry, one write transaction that reads the period and marks it closed.
void BM_RawPerEntryTransactions(benchmark::State& state) {
  long entries = state.range(0);
  std::string file = prepare(entries);
  // `prepare` serves here only to make the data; the module's files and connection are closed so
  // that the raw connection works on the file alone.
  for (RelationManager* f : {&Relate.CNV, &Relate.CPV, &Relate.VSV, &Relate.PLT, &Relate.RRU}) f->close();
  Database::closeThreadConnection();
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // Synchronous is a setting of the connection, not of the file, so this connection must set it to
  // be comparable with the module's.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);  // as the module's driver
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* mark = nullptr;
  // Both statements take the same four parameters in the same order, which lets one loop bind and
  // run them.
  sqlite3_prepare_v2(db, "SELECT * FROM CPV WHERE CONVENIO = ? AND ANO = ? AND MES = ? AND PERIODO = ?", -1, &read,
                     nullptr);
  sqlite3_prepare_v2(db, "UPDATE CPV SET ESTADO = '1' WHERE CONVENIO = ? AND ANO = ? AND MES = ? AND PERIODO = ?", -1,
                     &mark, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3_exec(db, "UPDATE CPV SET ESTADO = ''", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    for (long i = 1; i <= entries; ++i) {
      Key k = key(i);
      // IMMEDIATE takes the write lock before the read, so the transaction need not upgrade from
      // reader to writer at the update.
      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      for (sqlite3_stmt* st : {read, mark}) {
        sqlite3_bind_text(st, 1, "B001", -1, SQLITE_STATIC);
        // TRANSIENT makes SQLite copy the text; the literal above lasts for the whole program and
        // needs no copy.
        sqlite3_bind_text(st, 2, k.year.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, k.month.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, k.period.c_str(), -1, SQLITE_TRANSIENT);
        // Steps through the row of the SELECT; the UPDATE returns no row and ends at its first
        // step.
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        // A statement that has been stepped refuses new bindings until it is reset.
        sqlite3_reset(st);
      }
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
  }
  state.counters["us_per_entry"] =
      benchmark::Counter(static_cast<double>(entries) / 1e6, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
  // Statements go before the connection, since sqlite3_close refuses to close while one is still
  // open.
  sqlite3_finalize(read);
  sqlite3_finalize(mark);
  sqlite3_close(db);
}

// The benchmark's own folder goes when the process ends.
struct RemoveFolder {
  ~RemoveFolder() { fs::remove_all(fs::temp_directory_path() / ("qt1cv-closing-bench-" + std::to_string(::getpid()))); }
} removeFolder;

BENCHMARK(BM_ClosingRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawPerEntryTransactions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
