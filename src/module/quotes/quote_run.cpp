/*
 * Finds the calendar periods an item's validity touches and runs the print, approve, delete and
 * generate actions on an agreement's budget. Much of the input is shared state: GLO holds the
 * agreement code and the item's dates, and each read fills a record buffer (CNV, CPV, CPC, CNVZ)
 * that the callbacks then use. Writes happen inside a Transaction and count only once commit is
 * reached. A failure is copied out of the transaction's block and told to the user after that
 * block has ended, so no lock waits on a dialog.
 */
#include "module/quotes/quote_run.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "module/frame/engine_run.h"
#include "module/frame/exports.h"
#include "module/frame/module.h"
#include "module/frame/run_log.h"
#include "module/quotes/quote_items.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/budget_keys.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/core/whole_part.h"
#include "runtime/data/database.h"
#include "runtime/ui/event_pump.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/sql_loop.h"
#include "runtime/ui/window.h"

namespace qt1cv {

namespace {

// Both ends are inclusive: a period 100..130 overlaps an item 130..160, since 100 <= 160 and 130
// >= 130, but not an item that starts at 131.
bool overlaps(long first, long last, long from, long to) { return first <= to && last >= from; }
bool overlapsItem(long first, long last) { return overlaps(first, last, GLO.F_INICIAL.get(), GLO.F_FINAL.get()); }

// A count and not a flag, so that guards may nest: when an inner one ends, the count goes from 2
// to 1 and expected() stays true. Being per thread, it does not affect generations on other
// threads.
thread_local int missingBudgetCalls = 0;

// On PostgreSQL the agreement's row is locked for the transaction; SQLite's transaction holds the
// database's write lock already.
void lockAgreement(const std::string& agreement) {
  if (Database::config().kind != DatabaseConfig::Kind::PostgreSQL) return;
  ensureOpen(Access.CNV);
  // A failed lock is thrown, not returned, so generateBudget leaves its transaction block before
  // anything is generated.
  if (Access.CNV.sql(SqlText("SELECT * FROM CNV WHERE CNV.CONVENIO = ") + FNSQLFMT(agreement) + " FOR UPDATE") !=
      Level::Benign)
    throw BudgetWriteFailed(errorStatus());
  while (Access.CNV.next() == Level::Benign) {
  }
}

// A write's failure, told once its transaction is over and with the run given up meanwhile.
void tellWriteFailure(const ErrorStatus& failure, const char* file) {
  UserWait telling;
  // The saved failure goes back into the shared status first, because ending the transaction may
  // have changed it.
  errorStatus() = failure;
  moduleErrors().throwFileError(failure.code, file);
}

// `write` inside one transaction, which it commits once all it had to write is written; false
// when a write failed. That failure, or a database error (which keeps nothing of the
// transaction), is told as an error of `file`.
void writeInOneTransaction(const char* file, const std::function<bool(Transaction&)>& write) {
  std::optional<ErrorStatus> failure;
  try {
    Transaction tx;
    // Copied while `tx` is still alive, before its end can touch the shared status. `write` has to
    // commit by itself; returning true without a commit ends quietly with nothing kept.
    if (!write(tx)) failure = errorStatus();
  } catch (const DbError& e) {
    failure.emplace().set(e, file);
  }
  if (failure) tellWriteFailure(*failure, file);
}

}  // namespace

GenerationOfMissingBudget::GenerationOfMissingBudget() { ++missingBudgetCalls; }
GenerationOfMissingBudget::~GenerationOfMissingBudget() { --missingBudgetCalls; }
bool GenerationOfMissingBudget::expected() { return missingBudgetCalls > 0; }

void ensureOpen(FileManager& file) {
  if (!file.isOpen()) file.open();
}

double numberIn(const std::string& text) {
  std::string t = trim(text);
  char* end = nullptr;
  // Only the leading number counts: "12abc" gives 12, while "abc" leaves `end` at the start and
  // gives 0. Infinity is not filtered out, so a caller that converts to an integer has to limit
  // the value first.
  double v = std::strtod(t.c_str(), &end);
  return end == t.c_str() || std::isnan(v) ? 0 : v;
}

bool holdsOne(const Field& indicator) { return numberIn(indicator.str()) == 1; }

double transportSubsidy() {
  // The setting holds the number of a system variable, not the amount: with "3" the result is what
  // LEERVRBSYS(3) returns.
  double variable = numberIn(LEERVSV("CNVZ:SubsidioT", 0, "Subsidio de Transporte", "Numerica", "3"));
  return static_cast<double>(LEERVRBSYS(saturatedWholePart<int>(variable)));
}

void redisplay() {
  if (Window* w = Window::current()) w->display();
}

void PeriodQueue::add(const BudgetPeriod& period) {
  // lower_bound finds the first entry not below `period`, so one search both detects a duplicate
  // and gives the place that keeps the order.
  auto at = std::lower_bound(entries_.begin(), entries_.end(), period);
  if (at != entries_.end() && *at == period) return;
  entries_.insert(at, period);
}

long addAgreementPeriods(const std::string& agreement, PeriodQueue& queue, bool onlyMarked) {
  ensureOpen(Access.CPV);
  long overlapping = 0;
  SqlQueryLoop q(Access.CPV, SqlOnError::B());
  q.each(SqlText(onlyMarked ? " SELECT * FROM CPV  WHERE  CPV.CONVENIO = " : "Select * from CPV  WHERE  CPV.CONVENIO = ") +
             FNSQLFMT(agreement) + " ORDER BY CPV.ANO,CPV.MES,CPV.PERIODO",
         [&] {
           if (!overlapsItem(CPV.F_INI.lng(), CPV.F_FIN.lng())) return;
           if (onlyMarked && clip(CPV.CON_PER_01.str()) != "*") return;
           // Counts calendar rows, not queue entries: a period that is already queued still
           // counts, and an unmarked one has left above when `onlyMarked` is set.
           ++overlapping;
           queue.add({CPV.ANO.str(), CPV.MES.str(), CPV.PERIODO.str()});
         });
  return overlapping;
}

SqlText companyMonthsStatement() {
  return SqlText("Select * from CPC  WHERE  CPC.COMPANIA = ") + FNSQLFMT(GLO.CIAUSR.get()) + " ORDER BY CPC.ANO,CPC.MES";
}

void eachCompanyMonth(const SqlText& statement, long from, long to, const std::function<void()>& month) {
  SqlQueryLoop q(Access.CPC, SqlOnError::B());
  q.each(statement, [&] {
    // The dates are compared here and not in the statement. `month` has to take what it needs from
    // CPC before the next row replaces it.
    if (overlaps(CPC.F_INI.lng(), CPC.F_FIN.lng(), from, to)) month();
  });
}

void addCompanyMonths(PeriodQueue& queue, const std::function<void(const std::string&)>& trace) {
  ensureOpen(Access.CPC);
  SqlText statement = companyMonthsStatement();
  if (trace) trace(statement.text());
  eachCompanyMonth(statement, GLO.F_INICIAL.get(), GLO.F_FINAL.get(), [&] {
    std::size_t before = queue.size();
    queue.add({CPC.ANO.str(), CPC.MES.str(), "01"});
    // add() does not tell whether it inserted, so the size shows it; a month already queued is not
    // traced.
    if (trace && queue.size() != before) trace(statement.text());
  });
}

void setLineConcept(const std::string& conceptCode) { GLO.TAB_C.lock()->buffer.CONCEPTO = conceptCode; }
std::string lineConcept() { return GLO.TAB_C.lock()->buffer.CONCEPTO.str(); }

std::string runLogFirstLine(int option) {
  return "Para la Gestion de Convenios Qt1cv:WingestionCNV Proceso " + std::to_string(option) + "  " + todayForLog();
}

std::string runLogSecondLine() {
  return "        El Usuario " + GLO.USUARIO.get() + " De la Empresa " + GLO.EMPRESA.clip() + " La version " +
         KRF.CNFOPCION.clip();
}

void ImprimirCotizacion() { callExported("QT1CV:RPTCNVZ@F"); }

void AprobarCotizacion() {
  ensureOpen(Access.CNVZ);
  ensureOpen(Access.CNV);
  bool hasItems = false;
  std::string owner;
  quoteItemsLoop().each(quoteItemsStatement(), [&] {
    // The code is taken from the first item's own row; the loop also shows whether there are items
    // at all, and without them nothing is written.
    if (!hasItems) owner = CNVZ.CONVENIO.str();
    hasItems = true;
  });
  if (!hasItems) return;
  writeInOneTransaction("CNV", [&](Transaction& tx) {
    CNV.clear();
    CNV.CONVENIO = owner;
    // Returning true here skips the commit but reports no error.
    if (Access.CNV.tryFetch(CNV.CNVLLAVE) != Level::Benign) return true;  // no agreement to approve
    CNV.ESTADO = "A";
    if (Access.CNV.tryUpdate() != Level::Benign) return false;
    tx.commit();
    return true;
  });
}

void BorrarPresupuesto(EventPump& pump) {
  if (!ExistePresupuesto()) return;
  int answer = 0;
  {
    // The block ends this wait before the deletion starts, so the question is never open during
    // the transaction.
    UserWait asking;
    answer = message("Existe Presupuesto Generado - Borrar y Continuar ?", "Generacion de Presupuesto",
                     Icon::Question, MessageButton::Ok | MessageButton::No, MessageButton::Ok);
  }
  if (answer != MessageButton::Ok) {
    GLO.DSCCPT = "Proceso no Continuado";
    redisplay();
    return;
  }
  GLO.HRAINI = clockTime();
  writeInOneTransaction("PTOM", [&](Transaction& tx) {
    if (!BorrarLineasPresupuesto(pump)) return false;
    tx.commit();
    return true;
  });
}

void runQuoteOption(int option, const std::function<void()>& generate, EventPump& pump) {
  switch (option) {
    case 2: generate(); break;
    case 3: ImprimirCotizacion(); break;
    case 4: AprobarCotizacion(); break;
    case 5: BorrarPresupuesto(pump); break;
    default: break;
  }
}

// The budget in one transaction, its agreement held: a write that failed, or the database's
// write lock not had in time, leaves nothing of it; the run log says so when the database was busy.
void generateBudget(const std::string& agreement, const std::function<void()>& generate) {
  std::optional<ErrorStatus> failure;
  bool generatedMeanwhile = false;
  try {
    BudgetKeyRun keys;
    Transaction tx;
    BudgetLinesSent sent;
    // The lock comes before the budget check: a second run waits here until the first has
    // committed, and then finds its budget.
    lockAgreement(agreement);
    // Outside a GenerationOfMissingBudget the first test is false, so an existing budget does not
    // stop the run.
    generatedMeanwhile = GenerationOfMissingBudget::expected() && ExistePresupuesto();
    if (!generatedMeanwhile) {
      // An exception from the generation or from sending the lines skips the commit, so the order
      // of these three calls must stay.
      generate();
      EnviarLineasPresupuesto();
      tx.commit();
    }
  } catch (const BudgetWriteFailed& e) {
    failure = e.status;
  } catch (const DbError& e) {
    failure.emplace().set(e, "PTOM");
  }
  if (generatedMeanwhile) {
    UserWait telling;
    message("Otro usuario acaba de generar el presupuesto de este convenio.", "Atencion", Icon::Exclamation);
  }
  if (!failure) return;
  if (failure->code == ErrorCode::DatabaseBusy) addRunLogLine(" PRESUPUESTO NO GENERADO: " + failure->text);
  tellWriteFailure(*failure, "PTOM");
}

}  // namespace qt1cv
