// The numbers of the budget lines' keys (PTOM:CNSPTOM, the day as yyyymmdd followed by a
// number). Each number of a day goes to one line only, whichever process asks, and nobody waits
// on another process's run for one:
// - on PostgreSQL they come from the day's counter (PTOMCNS), which a process moves on a block of
//   numbers at a time in a short transaction of its own, outside the run's;
// - on SQLite from the day's highest key, read inside the run's transaction, which holds the
//   database's one write lock until the run ends.
#pragma once
#include <stdexcept>
#include <string>

#include "runtime/data/layout.h"

namespace qt1cv {

// PTOMCNS: the last number handed out of each day (DIA, a day number; ULTIMO).
const FileLayout& ptomcnsLayout();

// The first part of the keys of `day` (a day number): yyyymmdd.
std::string budgetKeyPrefix(long day);

// The largest number of a day.
constexpr long long kLargestBudgetKeyNumber = 2147483647;

// The day has no number left.
struct BudgetKeysExhausted : std::runtime_error {
  BudgetKeysExhausted();
};

// The span of one run that writes lines, begun before the run's transaction: its keys count on
// from what the run has read (SQLite). Outside a run every number reads the day afresh.
class BudgetKeyRun {
 public:
  BudgetKeyRun();
  ~BudgetKeyRun();
  BudgetKeyRun(const BudgetKeyRun&) = delete;
  BudgetKeyRun& operator=(const BudgetKeyRun&) = delete;
};

// The next number of day `day` (a day number), at least `least`. Throws BudgetKeysExhausted, or
// DbError when the database refused.
long long nextBudgetKeyNumber(long day, long long least);
// A key of `day` that this source handed out was taken all the same (by an older version of the
// program): the next numbers come after the day's highest key.
void budgetKeyTaken(long day);
// The numbers first..last of `day`, each handed to one of this thread's lines, were not used after
// all (the lines were taken back): when nobody had a number since, they are handed out again.
void budgetKeysUnused(long day, long long first, long long last);

}  // namespace qt1cv
