#include "platform/datamodule/budget_keys.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

#include "runtime/core/date.h"
#include "runtime/data/database.h"

namespace qt1cv {

namespace {

// How many numbers a process takes from the day's counter at once.
constexpr long long kBlock = 100;

bool onPostgres() { return Database::config().kind == DatabaseConfig::Kind::PostgreSQL; }

// The highest number among the keys of `day` ("yyyymmdd" and digits), 0 when there is none; on
// the calling thread's connection, so within its transaction.
long long highestNumber(long day) {
  const std::string prefix = budgetKeyPrefix(day);
  Connection& c = Database::connection();
  // The keys of the day lie between "yyyymmdd" and "yyyymmdd:" (':' follows the digits).
  auto st = c.prepare(c.dialect() == Dialect::PostgreSQL
                          ? "SELECT MAX(CAST(SUBSTR(CNSPTOM, 9) AS BIGINT)) FROM PTOM WHERE CNSPTOM >= ? AND "
                            "CNSPTOM < ? AND SUBSTR(CNSPTOM, 9) ~ '^[0-9]{1,18}$'"
                          : "SELECT MAX(CAST(SUBSTR(CNSPTOM, 9) AS INTEGER)) FROM PTOM WHERE CNSPTOM >= ? AND "
                            "CNSPTOM < ?");
  st->bind(1, prefix);
  st->bind(2, prefix + ":");
  if (!st->step()) return 0;
  Value highest = st->column(0);
  return std::holds_alternative<std::monostate>(highest) ? 0 : valueToInt(highest);
}

long long checkedSum(long long a, long long b) {
  if (a > kLargestBudgetKeyNumber - b) throw BudgetKeysExhausted();
  return a + b;
}

// ----- SQLite: the day's highest key, read once per run -----

struct RunCount {
  int runs = 0;  // BudgetKeyRun spans open on the thread
  bool known = false;
  long generation = -1, day = 0;
  long long last = 0;
  std::optional<std::string> unprepared;  // why the counter could not be made ready
};
thread_local RunCount runCount;

long long nextFromHighestKey(long day, long long least) {
  RunCount& r = runCount;
  if (!r.known || r.day != day || r.generation != Database::generation()) {
    r.last = highestNumber(day);
    r.day = day;
    r.generation = Database::generation();
    r.known = r.runs > 0;
  }
  r.last = std::max(least, checkedSum(r.last, 1));
  return r.last;
}

// ----- PostgreSQL: blocks of the day's counter -----

struct CounterBlock {
  std::mutex mutex;
  std::unique_ptr<Connection> connection;  // of its own: each statement commits at once
  long generation = -1, day = 0;
  long long next = 1, end = 0;  // numbers next..end are this process's
};
CounterBlock& counterBlock() {
  static CounterBlock b;
  return b;
}

// Moves the day's counter on by a block that starts at `least` or past every number given.
void reserveBlock(CounterBlock& b, long day, long long least) {
  long generation = Database::generation();
  if (!b.connection || b.generation != generation) {
    b.connection.reset();
    b.connection = openPostgres(Database::config().location);
    b.generation = generation;
  }
  const long long before = checkedSum(least, -1);
  checkedSum(before, kBlock);
  auto st = b.connection->prepare(
      "INSERT INTO PTOMCNS (DIA, ULTIMO) VALUES (?, ?) ON CONFLICT (DIA) DO UPDATE SET ULTIMO = "
      "GREATEST(PTOMCNS.ULTIMO, ?) + ? WHERE PTOMCNS.ULTIMO <= ? RETURNING ULTIMO");
  st->bind(1, static_cast<std::int64_t>(day));
  st->bind(2, static_cast<std::int64_t>(before + kBlock));
  st->bind(3, static_cast<std::int64_t>(before));
  st->bind(4, static_cast<std::int64_t>(kBlock));
  st->bind(5, static_cast<std::int64_t>(kLargestBudgetKeyNumber - kBlock));
  if (!st->step()) throw BudgetKeysExhausted();  // the counter is within a block of the largest
  b.end = valueToInt(st->column(0));
  b.next = b.end - kBlock + 1;
  b.day = day;
}

long long nextFromCounter(long day, long long least) {
  CounterBlock& b = counterBlock();
  std::lock_guard lock(b.mutex);
  if (b.generation != Database::generation() || b.day != day || std::max(least, b.next) > b.end)
    reserveBlock(b, day, least);
  long long number = std::max(least, b.next);
  b.next = number + 1;
  return number;
}

void skipTakenNumbers(long day) {
  long long highest = highestNumber(day);
  CounterBlock& b = counterBlock();
  std::lock_guard lock(b.mutex);
  if (b.day == day && b.generation == Database::generation() && highest < b.end) {
    b.next = std::max(b.next, highest + 1);
    return;
  }
  reserveBlock(b, day, checkedSum(highest, 1));
}

}  // namespace

std::string budgetKeyPrefix(long day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", yearOf(day), monthOf(day), dayOf(day));
  return text;
}

const FileLayout& ptomcnsLayout() {
  static const FileLayout layout =
      LayoutBuilder("PTOMCNS").longInt("DIA").longInt("ULTIMO").key("PTOMCNSLLAVE", {"DIA"}).build(8);
  return layout;
}

BudgetKeysExhausted::BudgetKeysExhausted()
    : std::runtime_error("PTOM:CNSPTOM llegó a " + std::to_string(kLargestBudgetKeyNumber) +
                         " hoy; no se pueden agregar mas lineas de presupuesto hasta mañana") {}

BudgetKeyRun::BudgetKeyRun() {
  if (runCount.runs++ > 0) return;
  runCount.known = false;
  runCount.unprepared.reset();
  // The counter's table is made outside the run's transaction, which the counter's own
  // connection would not see into.
  if (!onPostgres()) return;
  try {
    Database::ensureSchema(ptomcnsLayout());
  } catch (const std::exception& e) {
    runCount.unprepared = e.what();
  }
}

BudgetKeyRun::~BudgetKeyRun() {
  if (--runCount.runs == 0) {
    runCount.known = false;
    runCount.unprepared.reset();
  }
}

long long nextBudgetKeyNumber(long day, long long least) {
  if (!onPostgres()) return nextFromHighestKey(day, least);
  if (runCount.unprepared) throw DbError(DbErrorKind::Other, *runCount.unprepared);
  return nextFromCounter(day, least);
}

void budgetKeysUnused(long day, long long first, long long last) {
  if (!onPostgres()) return;
  CounterBlock& b = counterBlock();
  std::lock_guard lock(b.mutex);
  if (b.generation == Database::generation() && b.day == day && b.next == last + 1 && first >= b.end - kBlock + 1)
    b.next = first;
}

void budgetKeyTaken(long day) {
  if (onPostgres()) skipTakenNumbers(day);
  else runCount.known = false;
}

}  // namespace qt1cv
