// O_COTIZAR_ASEO: the quote engine of a cleaning-service contract, called by the contract quote
// browse. Like O_COTIZAR, but every period of an item receives the whole amount, the grouping
// concepts are priced by their class on the rate of one unit, and the surcharges are taken on
// the rate plus the grouping total.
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
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/display.h"
#include "runtime/ui/event_pump.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

namespace {

std::string dateText(long day) { return Picture::parse("@D6.").formatDate(day); }

// The settings every run reads first.
struct CleaningSettings {
  // Taken off the rate for class S concepts of item types T and U; see conceptAmount().
  double subsidy = 0;    // LOC:SUBSIDIO
  // Switches the step-by-step trace on. The debug argument of the run is separate and controls the
  // logging done while budget lines are written.
  bool trace = false;    // O_COTIZARDEBUG
  std::string baseConcept;  // LOC:CPTOBAS

  static CleaningSettings read() {
    CleaningSettings s;
    s.subsidy = transportSubsidy();
    s.trace = numberIn(LEERVSV("O_COTIZARDEBUG", 0, "Debug Cotizador", "Numerica", "0")) != 0;
    s.baseConcept = sub(LEERVSV("LCV:Cpto_Bas", 0, "Concepto Base Parametrizacion", "Alfanumerica", "0001"), 1, 4);
    return s;
  }
};

// Prices each item on two bases: the item's own line on units times rate, the grouping concepts
// and surcharges on the rate of one unit. generate() must settle form_ and classifiers_ before the
// items are read, because collectPeriods() and distribute() use them for each item.
class CleaningQuote {
 public:
  CleaningQuote(const CleaningSettings& s, bool debug) : s_(s), debug_(debug) {}

  // The caller puts the text together even when tracing is off, so the argument should have no
  // side effects.
  void trace(const std::string& line) const {
    if (s_.trace) addRunLogLine(line);
  }

  // Option 2: the contract's budget.
  void generate() {
    showProgress(GLO.NMBEMP, "Inicio Liquidacion");
    trace(" INICIA GENERACION CONTRATO " + GLO.CNV_D.get());
    ensureOpen(Access.CNV);
    ensureOpen(Access.CNVZ);
    CNV.clear();
    CNV.CONVENIO = GLO.CNV_D.get();
    if (Access.CNV.tryFetch(CNV.CNVLLAVE) == Level::Benign) {
      settleLiquidationForm();
      generateBudget(GLO.CNV_D.get(), [&] {
        classifiers_ = StructureClassifiers::read();
        SqlText statement = quoteItemsStatement();
        trace(" FILTRADO CNVZ " + statement.text());
        quoteItemsLoop().each(statement, [&] { quoteItem(); });
      });
    }
    showProgress(GLO.NMBEMP, "Fin Liquidacion");
  }

 private:
  void settleLiquidationForm() {
    // The agreement's own value for the base concept comes first; only when it is blank does the
    // general setting apply, with N as its default.
    form_ = VARCPTVGEN(GLO.CNV_D.get(), s_.baseConcept, "LCV:TIPOLIQ", 0);
    if (isBlank(form_))
      form_ = LEERVSV("LCV:TIPOLIQ", 0, "Forma de Liquidacion Convenio P-Periodo ", "Alfanumerica", "N");
    trace(" LOC:TIPOLIQ " + form_ + " CONVENIO " + GLO.CNV_D.get() + " CONCEPTO BASICO " + s_.baseConcept);
  }

  void quoteItem() {
    trace(" CNVZ:CONVENIO " + CNVZ.CONVENIO.str() + " CNVZ:VALORTIPO " + realText(CNVZ.VALORTIPO.num()));
    if (!(CNVZ.VALORTIPO.num() > 0)) return;
    setLineConcept("");
    GLO.F_FINAL = CNVZ.FECHA_FIN_DATE.lng();
    GLO.F_INICIAL = CNVZ.FECHA_INI_DATE.lng();
    trace(" FECHA INICIAL " + dateText(GLO.F_INICIAL.get()) + " FECHA FINAL " + dateText(GLO.F_FINAL.get()));
    collectPeriods();
    double rate = CNVZ.TARIFA.num();
    setLineConcept(sub(CNVZ.CPTCONVENIO.str(), 1, 4));
    trace(" TARIFA " + realText(rate) + " CONCEPTO " + CNVZ.CPTCONVENIO.str());
    if (isBlank(lineConcept()) || !(rate > 0)) return;

    double value = CNVZ.VALORTIPO.num() * rate;
    distribute(value, "0", {});
    trace(" VALOR " + realText(value) + " CNVZ:VALORTIPO " + realText(CNVZ.VALORTIPO.num()) + " TARIFA " +
          realText(rate));
    // Takes the rate, not the value: the number of units does not enter the grouping amounts or
    // the surcharges. It runs before the surcharges because its total is part of their base.
    double total = groupingConcepts(rate);
    trace(" loc:W_VLR_LIQO " + realText(lastAmount_ + total) + " VARLOTOTAL$ " + realText(total));

    double admon = 0, aiu = 0;
    trace(" CNVZ:IND_ADMON " + CNVZ.IND_ADMON.str() + " VARLOTOTAL$ " + realText(total) + " TARIFA " + realText(rate) +
          " CNVZ:PORCT_ADMON " + realText(CNVZ.PORCT_ADMON.num()));
    // A rate of 1000 and a grouping total of 500 give a base of 1500, so 10 percent is 150 here,
    // and 5 percent for the next surcharge is 75.
    if (holdsOne(CNVZ.IND_ADMON)) admon = surcharge(total + rate, CNVZ.PORCT_ADMON, CNVZ.CPTADMON, "2");
    trace(" CNVZ:IND_AIU " + CNVZ.IND_AIU.str() + " VARLOTOTAL$ " + realText(total) + " TARIFA " + realText(rate) +
          " CNVZ:PORCT_AIU " + realText(CNVZ.PORCT_AIU.num()));
    if (holdsOne(CNVZ.IND_AIU)) aiu = surcharge(total + rate, CNVZ.PORCT_AIU, CNVZ.CPTAUI, "3");
    trace(" CNVZ:IND_IVA " + CNVZ.IND_IVA.str() + " VARLOTOTAL$ " + realText(total) + " TARIFA " + realText(rate) +
          " LOC:AIU " + realText(aiu) + " LOC:ADMON " + realText(admon) + " CNVZ:PORCT_IVA " +
          realText(CNVZ.PORCT_IVA.num()));
    // Unlike the two before it, this base includes their amounts, which stay 0 when their
    // indicator is off: with 1000, 500, 150 and 75 it is 1725, and 20 percent gives 345.
    if (holdsOne(CNVZ.IND_IVA)) surcharge(total + rate + admon + aiu, CNVZ.PORCT_IVA, CNVZ.CPTIVA, "4");
  }

  // A surcharge line on `base`: its own percentage, no class.
  double surcharge(double base, const Field& percentage, const Field& conceptCode, const char* kind) {
    double amount = base * percentage.num() / 100;
    setLineConcept(sub(conceptCode.str(), 1, 4));
    distribute(amount, kind, {"", percentage.num(), 0});
    return amount;
  }

  // ColaPeriodos: by the liquidation form, the agreement's marked periods or the company's months.
  void collectPeriods() {
    periods_.clear();
    trace(" LOC:TIPOLIQ " + form_);
    std::string form = upper(clip(form_));
    // Only marked periods count here, with no fallback to the company's months when none is found.
    // A form other than N or M leaves the queue empty, so distribute() writes no line for the
    // item.
    if (form == "N") addAgreementPeriods(GLO.CNV_D.get(), periods_, /*onlyMarked=*/true);
    else if (form == "M")
      addCompanyMonths(periods_, [&](const std::string& statement) { trace(" FILTRADO CPC " + statement); });
  }

  // ConceptosAgrupacion: one line per conceptCode of the item's grouping, priced on the rate.
  double groupingConcepts(double rate) {
    ensureOpen(Access.CAD);
    double total = 0;
    SqlQueryLoop q(Access.CAD, SqlOnError::A(" CAD "));
    q.each(SqlText(" SELECT * FROM CAD  WHERE  CAD.AGRUPACION = ") + FNSQLFMT(CNVZ.AGRUPACIONTIPO.str()) +
               " ORDER BY CAD.CONCEPTO",
           [&] {
             double amount = conceptAmount(rate);
             setLineConcept(CAD.CONCEPTO.str());
             distribute(amount, "1", {CAD.CLASE.str(), CAD.PORCENTAJE.num(), 0});
             total += amount;
           });
    return total;
  }

  // The amount of the conceptCode in the CAD buffer for the item's type; 0 for a type or class that
  // has no rule.
  double conceptAmount(double rate) const {
    // A local copy, because types C and M set it to 0 below while the shared setting must stay as
    // read for later concepts and items.
    double subsidy = s_.subsidy;
    std::string kind = clip(CNVZ.TIPOCTZ.str());
    trace(" CNVZ:TIPOCTZ " + CNVZ.TIPOCTZ.str() + " LOC:SUBSIDIO_ " + realText(subsidy));
    double percentage = CAD.PORCENTAJE.num();
    // These two types take the plain percentage of the rate whatever the concept's class.
    if (kind == "I" || kind == "S") return rate * percentage / 100;
    int hours = 0;
    // The divisor for class H: at a rate of 2400 and 50 percent, 240 gives 5 and 120 gives 10.
    if (kind == "C" || kind == "T") hours = 240;
    else if (kind == "M" || kind == "U") hours = 120;
    else return 0;
    if (kind == "C" || kind == "M") subsidy = 0;
    trace(" CNVZ:TIPOCTZ " + CNVZ.TIPOCTZ.str() + " LOC:SUBSIDIO_ " + realText(subsidy));
    std::string clase = clip(CAD.CLASE.str());
    if (clase == "P") return rate * percentage / 100;
    // With a rate of 1000, a subsidy of 200 and 10 percent, types T and U get 80, while C and M
    // get 100.
    if (clase == "S") return (rate - subsidy) * percentage / 100;
    if (clase == "H") return rate / hours * percentage / 100;
    return 0;
  }

  // RepartirValor: every period of the item receives the whole amount.
  void distribute(double amount, const char* kind, CleaningLineFields fields) {
    lastAmount_ = amount;
    GLO.W_VLR_LIQ = amount;
    fields.item = CNVZ.CNVCZ.lng();
    if (debug_) addRunLogLine(" tbc:concepto " + lineConcept() + " GLO:W_VLR_LIQ " + realText(amount));
    // The amount is not divided: 300 over 3 periods becomes 3 lines of 300, 900 in all. An empty
    // queue writes nothing.
    for (const BudgetPeriod& period : periods_.entries()) {
      GLO.W_HRS_LIQ = 0;
      GLO.W_VLR_LIQ = amount;
      GrabarLineaPresupuesto(classifiers_, period, kind, debug_, &fields);
    }
  }

  // Held by reference, so the settings must outlive this object.
  const CleaningSettings& s_;
  bool debug_;
  std::string form_;  // LOC:TIPOLIQ
  // Amount of the latest distribute() call, read only for the trace in quoteItem().
  double lastAmount_ = 0;
  StructureClassifiers classifiers_;
  PeriodQueue periods_;
};

// The contract into the CNVT buffer (cleared when missing) and its agreement into GLO:CNV_D.
void readContract() {
  ensureOpen(Access.CNVT);
  CNVT.clear();
  CNVT.NROCONTRATO = GLO.CONVENIO.get();
  // Cleared again after a failed fetch so that NIT is blank and the fallback below applies.
  if (Access.CNVT.tryFetch(CNVT.CNVTLLAVE) != Level::Benign) CNVT.clear();
  GLO.CNV_D = CNVT.NIT.clip();
  // When the contract record gives no agreement, the contract number itself serves as the
  // agreement.
  if (isBlank(GLO.CNV_D.get())) GLO.CNV_D = GLO.CONVENIO.get();
}

}  // namespace

void O_COTIZAR_ASEO(const char* /*flag*/, unsigned char option, const char* contract, unsigned char debug) {
  {
    EngineRun running;
    WaitCursor wait;
    // Created before the contract is checked, so a call with a blank contract is logged as well.
    LogProceso log(runLogFirstLine(option), runLogSecondLine());
    CleaningSettings settings = CleaningSettings::read();
    GLO.CONVENIO = clip(contract ? contract : "");
    if (isBlank(GLO.CONVENIO.get())) {
      UserWait telling;
      message("Debe Indicar el contrato  ", "Atencion", Icon::Stop);
    } else {
      // Must come before the quote is traced or generated, as both read GLO.CNV_D, which is set
      // here.
      readContract();
      CleaningQuote quote(settings, debug != 0);
      quote.trace(" CONTRATO " + GLO.CONVENIO.get() + " CONVENIO " + GLO.CNV_D.get());
      quote.trace(" OPCION (2-GENERACION, 3-IMPRESION, 4-APROBACION, 5-EXTRAER) " + std::to_string(option));
      EventPump pump;
      runQuoteOption(option, [&] { quote.generate(); }, pump);
    }
    redisplay();
    log.finish();
  }
  redisplay();
}

QT1CV_EXPORT("O_COTIZAR_ASEO@FsbUcsbUc", O_COTIZAR_ASEO);

}  // namespace qt1cv
