// O_COTIZAR: the quote engine behind the quote management window of an agreement. It has no
// window: on the caller's thread it generates the agreement's budget from its quote items (option
// 2), prints the monthly quote report (3), approves the quote (4) or deletes the budget (5).
#include <cstdlib>

#include "module/frame/engine_run.h"
#include "module/frame/exports.h"
#include "module/frame/run_log.h"
#include "module/quotes/budget_lines.h"
#include "module/quotes/quote_items.h"
#include "module/quotes/quote_run.h"
#include "module/quotes/quotes.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/text.h"
#include "runtime/core/whole_part.h"
#include "runtime/ui/display.h"
#include "runtime/ui/event_pump.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/sql_loop.h"
#include "runtime/ui/window.h"

namespace qt1cv {

namespace {

// Works through the agreement's quote items one at a time, computes each amount and hands it to
// GrabarLineaPresupuesto period by period. That function takes the amount, hours, date and concept
// from GLO and lineConcept(), so these must be set before each call.
class AgreementQuote {
 public:
  AgreementQuote(bool debug, EventPump& pump) : debug_(debug), pump_(pump) {}

  // LiquidarCotizacion.
  void generate() {
    showProgress(GLO.NMBEMP, "Inicio Liquidacion");
    // A setting of 0, the default, leaves the divisor to the number of periods; see distribute().
    divisorSetting_ = numberIn(LEERVSV("CNVZ:Divisor", 0, "Divisor de Contizaciones", "Numerica", "0"));
    redisplay();
    ensureOpen(Access.CNV);
    ensureOpen(Access.CNVZ);
    CNV.clear();
    CNV.CONVENIO = GLO.CONVENIO.get();
    if (Access.CNV.tryFetch(CNV.CNVLLAVE) == Level::Benign) {
      generateBudget(GLO.CONVENIO.get(), [&] {
        // Read once before the loop, as the lines of the run all start from the same structure
        // codes.
        classifiers_ = StructureClassifiers::read();
        quoteItemsLoop().each(quoteItemsStatement(), [&] { quoteItem(); });
      });
    }
    showProgress(GLO.NMBEMP, "Fin Liquidacion");
  }

 private:
  void quoteItem() {
    if (!(CNVZ.VALORTIPO.num() > 0)) return;
    double rate = 0;
    setLineConcept("");
    // GrabarLineaPresupuesto also stores the final date as the date of the lines it writes for
    // this item.
    GLO.F_FINAL = CNVZ.FECHA_FIN_DATE.lng();
    GLO.F_INICIAL = CNVZ.FECHA_INI_DATE.lng();
    collectPeriods();
    rate = CNVZ.TARIFA.num();
    setLineConcept(sub(CNVZ.CPTCONVENIO.str(), 1, 4));
    if (isBlank(lineConcept()) || !(rate > 0)) return;

    double value = CNVZ.VALORTIPO.num() * rate;
    distribute(value, "0");
    double total = 0;
    if (upper(clip(CNVZ.TIPOCTZ.str())) == "C" && !isBlank(CNVZ.AGRUPACIONTIPO.str())) total = groupingConcepts(value);
    // The three surcharges share this base, the item's value plus its grouping total, and do not
    // build on one another. With 2 units at 1000 and a grouping total of 500 the base is 2500, so
    // a surcharge of 10 percent is 250.
    value += total;
    surcharge(CNVZ.IND_ADMON, CNVZ.PORCT_ADMON, CNVZ.CPTADMON, value, "2");
    surcharge(CNVZ.IND_AIU, CNVZ.PORCT_AIU, CNVZ.CPTAUI, value, "3");
    surcharge(CNVZ.IND_IVA, CNVZ.PORCT_IVA, CNVZ.CPTIVA, value, "4");
  }

  void surcharge(const Field& indicator, const Field& percentage, const Field& conceptCode, double base,
                 const char* kind) {
    if (!holdsOne(indicator)) return;
    double amount = base * percentage.num() / 100;
    setLineConcept(sub(conceptCode.str(), 1, 4));
    distribute(amount, kind);
  }

  // ColaPeriodos: the agreement's periods that overlap the item, or else the company's months.
  void collectPeriods() {
    // The queue is a member reused by each item, so the previous item's periods must go first.
    periods_.clear();
    if (addAgreementPeriods(GLO.CONVENIO.get(), periods_, /*onlyMarked=*/false) == 0) addCompanyMonths(periods_);
  }

  // ConceptosAgrupacion: one amount per conceptCode of the grouping; returns their total.
  double groupingConcepts(double value) {
    ensureOpen(Access.CAD);
    double total = 0;
    SqlQueryLoop q(Access.CAD, SqlOnError::A(" WDUM-CAD "));
    q.each(SqlText(" SELECT * FROM CAD  WHERE  CAD.AGRUPACION = ") + FNSQLFMT(CNVZ.AGRUPACIONTIPO.str()) + " AND " +
               " CAD.CONCEPTO <> " + FNSQLFMT(" "),
           [&] {
             double amount = value * CAD.PORCENTAJE.num() / 100;
             // distribute() writes under the current line concept, so it has to be set before the
             // call. The item's own concept is not restored afterwards, as each surcharge sets its
             // own.
             setLineConcept(CAD.CONCEPTO.str());
             distribute(amount, "1");
             total += amount;
           },
           &pump_);
    return total;
  }

  // RepartirValor: the amount in equal shares over the item's periods.
  void distribute(double amount, const char* kind) {
    GLO.W_VLR_LIQ = amount;
    // Without periods the loop below writes nothing; the 1 only keeps the division defined.
    long divisor = periods_.size() ? static_cast<long>(periods_.size()) : 1;
    // A positive setting replaces the period count: 1200 over 3 periods gives 3 lines of 400, but
    // with a setting of 12 it gives 3 lines of 100.
    if (divisorSetting_ > 0) divisor = saturatedWholePart<long>(divisorSetting_);
    // A setting such as 0.5 passes the test above with a whole part of 0, and then no line is
    // written.
    if (divisor == 0) return;
    double share = amount / static_cast<double>(divisor);
    if (debug_)
      addRunLogLine(" tbc:concepto " + lineConcept() + " loc:divisor " + std::to_string(divisor) + " loc:VALORP " +
                    realText(share) + " GLO:W_VLR_LIQ " + realText(amount));
    for (const BudgetPeriod& period : periods_.entries()) {
      GLO.W_HRS_LIQ = 0;
      GLO.W_VLR_LIQ = share;
      GrabarLineaPresupuesto(classifiers_, period, kind, debug_);
    }
  }

  bool debug_;
  EventPump& pump_;
  double divisorSetting_ = 0;
  StructureClassifiers classifiers_;
  PeriodQueue periods_;
};

}  // namespace

void O_COTIZAR(const char* /*flag*/, unsigned char option, const char* agreement, unsigned char debug) {
  {
    EngineRun running;
    WaitCursor wait;
    GLO.CONVENIO = clip(agreement ? agreement : "");
    if (isBlank(GLO.CONVENIO.get())) {
      UserWait telling;
      message("Debe Indicar EL CONVENIO  ", "Atencion", Icon::Stop);
      return;
    }
    // Created after the check above, so a call with a blank agreement ends before this log exists.
    LogProceso log(runLogFirstLine(option), runLogSecondLine());
    EventPump pump;
    runQuoteOption(option, [&] { AgreementQuote(debug != 0, pump).generate(); }, pump);
    redisplay();
    log.finish();
  }
  // Redrawn outside the block, once the run marker and the wait cursor have been destroyed.
  redisplay();
}

QT1CV_EXPORT("O_COTIZAR@FsbUcsbUc", O_COTIZAR);

}  // namespace qt1cv
