// What the two quote engines share beyond the budget routines: the generation of a budget that a
// window expects to be missing, the period queue of an item and the calendar reads that fill it,
// the run log's header, and the options that print, approve and delete a budget.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "module/quotes/budget_lines.h"
#include "runtime/data/sql.h"

namespace qt1cv {

class EventPump;
class Field;
class FileManager;

// Opens `file` unless it is open already (a file a window of the caller opened stays counted once).
void ensureOpen(FileManager& file);

// A number held as text (a "Numerica" setting, an indicator): 0 when it is none.
double numberIn(const std::string& text);
// An indicator (IND_AIU, IND_IVA, IND_ADMON) whose numeric value is 1.
bool holdsOne(const Field& indicator);
// The calling thread's window shown again.
void redisplay();

// LOC:SUBSIDIO: the transport subsidy, the system variable whose number the setting
// CNVZ:SubsidioT ("Subsidio de Transporte", default 3) holds; a number beyond an int's range
// stays at its nearest limit.
double transportSubsidy();

// Set by a window around its call of an engine's generation when it offered "Generacion"
// because the code had no budget: the run then generates only if that still holds once it has
// its agreement to itself, and otherwise writes nothing and says that another user just did.
class GenerationOfMissingBudget {
 public:
  GenerationOfMissingBudget();
  ~GenerationOfMissingBudget();
  GenerationOfMissingBudget(const GenerationOfMissingBudget&) = delete;
  GenerationOfMissingBudget& operator=(const GenerationOfMissingBudget&) = delete;
  // True on a thread inside such a call.
  static bool expected();
};

// QCPRL: the periods of the current item, without duplicates, in ascending key order.
class PeriodQueue {
 public:
  void clear() { entries_.clear(); }
  void add(const BudgetPeriod& period);
  std::size_t size() const { return entries_.size(); }
  const std::vector<BudgetPeriod>& entries() const { return entries_; }

 private:
  std::vector<BudgetPeriod> entries_;
};

// The agreement's calendar periods (CPV) that overlap GLO:F_INICIAL..GLO:F_FINAL, into `queue`;
// with `onlyMarked`, only those whose first conditioner holds '*'. Returns how many overlapped.
long addAgreementPeriods(const std::string& agreement, PeriodQueue& queue, bool onlyMarked);
// The statement of the months of the user's company calendar (CPC), in order.
SqlText companyMonthsStatement();
// `month` for each month that `statement` reads and that overlaps `from`..`to`, with it in CPC.
void eachCompanyMonth(const SqlText& statement, long from, long to, const std::function<void()>& month);
// The months of the user's company (CPC) that overlap the item, as period '01'. `trace`, when
// given, is called with the statement before it runs and after each month added.
void addCompanyMonths(PeriodQueue& queue, const std::function<void(const std::string&)>& trace = {});

// TBC:CONCEPTO of GLO:TAB_C.
void setLineConcept(const std::string& conceptCode);
std::string lineConcept();

// The run log's two header lines, with the option's number.
std::string runLogFirstLine(int option);
std::string runLogSecondLine();

// Option 3: the monthly quote report of GLO:CONVENIO, when the module has it.
void ImprimirCotizacion();
// Option 4: the agreement whose code is GLO:CONVENIO takes state 'A' when it has quote items.
void AprobarCotizacion();
// Option 5: after confirmation, the budget of GLO:CONVENIO is deleted, in one transaction. The
// question waits on the user outside the engine run.
void BorrarPresupuesto(EventPump& pump);

// The routine of the option: 2 `generate`, 3 print, 4 approve, 5 delete; any other does nothing.
void runQuoteOption(int option, const std::function<void()>& generate, EventPump& pump);

// Runs `generate` in one transaction: committed only when it returns; a line that cannot be
// written, the stop dialog's end, or any failure leaves the budget as it was, and the write
// failure is reported through the error manager. The transaction holds `agreement` (its CNV
// row on PostgreSQL, the database's write lock on SQLite), so that two runs of one agreement
// follow each other; within a GenerationOfMissingBudget a budget found there is kept as it is.
void generateBudget(const std::string& agreement, const std::function<void()>& generate);

}  // namespace qt1cv
