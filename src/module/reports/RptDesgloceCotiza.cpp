// "Desgloce de Cotización": the monthly cost breakdown of one quote item of a cleaning-service
// contract: the item's own pay lines, then the budget lines of the social benefits, of the
// contributions and of the other concepts, each block with its sums, and the grand total.
#include <cmath>
#include <vector>

#include "module/frame/exports.h"
#include "module/quotes/quote_run.h"
#include "module/reports/report_output.h"
#include "module/reports/reports.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

namespace {

constexpr int kWidth = 8521;

// A row of the breakdown; rows are unique on block, description and percentage.
struct Row {
  std::string bloque;
  std::string descripcion;
  double porcentaje = 0;
  double valor = 0;
};

// The breakdown's rows, in the order added: one list per run, so that breakdowns on two threads
// never share it.
class Rows {
 public:
  void add(Row row) {
    for (const Row& r : rows_)
      if (r.bloque == row.bloque && r.descripcion == row.descripcion && r.porcentaje == row.porcentaje) return;
    rows_.push_back(std::move(row));
  }
  const std::vector<Row>& all() const { return rows_; }

 private:
  std::vector<Row> rows_;
};

// The item types whose value prints as lines of their own in "DEVENGADOS".
bool hasOwnLines(const std::string& type) { return type == "C" || type == "M" || type == "T" || type == "U"; }

void ownLines(Rows& rows, double subsidy) {
  std::string type = CNVZ.TIPOCTZ.clip();
  std::string description = cutToWidth(CNVZ.OBSERVACIONES.clip(), 100);
  double rate = CNVZ.TARIFA.num(), quantity = CNVZ.VALORTIPO.num();
  if (type == "C" || type == "M") rows.add({"0", description, 0, rate * quantity});
  if (type == "T" || type == "U") {
    rows.add({"0", description, 0, (rate - subsidy) * quantity});
    if (subsidy > 0) rows.add({"0", "AUX. TRANSPORTE", 0, subsidy * quantity});
  }
}

// The budget lines of one class of the item, without the lines of the item's value (kind '0')
// when these already print as its own lines; false when the database refused the statement.
bool budgetLines(Rows& rows, const std::string& clase, bool ownValueShown) {
  SqlQueryLoop q(Access.PTOM, SqlOnError::B());
  SqlText statement = SqlText(" SELECT * FROM PTOM  WHERE  PTOM.PRESUPUESTO = ") + FNSQLFMT(GLO.CONVENIO.get()) +
                      " AND PTOM.TIPO = " + FNSQLFMT(clase) +
                      " AND PTOM.CNSEMPZ = " + std::to_string(GLO.CNVCZ.get()) + " ORDER BY PTOM.TP_NOVEDAD";
  if (!q.open(statement)) return false;
  while (q.next()) {
    if (ownValueShown && PTOM.TP_NOVEDAD.clip() == "0") continue;
    CPT.clear();
    CPT.CONCEPTO = PTOM.CONCEPTO.str();
    if (Access.CPT.tryFetch(CPT.CPTLLAVE) != Level::Benign) CPT.clear();
    rows.add({PTOM.TIPO.clip(), cutToWidth(CPT.DESCRIPCION.clip(), 100), PTOM.PORCENTAJE.num(), PTOM.VALOR.num()});
  }
  return true;
}

// The rows of the item GLO:CNVCZ; false when a statement was refused.
bool LlenarDesglose(Rows& rows) {
  double subsidy = transportSubsidy();
  CNVZ.clear();
  CNVZ.CNVCZ = GLO.CNVCZ.get();
  bool found = Access.CNVZ.tryFetch(CNVZ.CNVZLLAVE0) == Level::Benign;
  if (found) ownLines(rows, subsidy);
  bool ownValueShown = found && hasOwnLines(CNVZ.TIPOCTZ.clip());
  for (const char* clase : {"P", "S", ""})
    if (!budgetLines(rows, clase, ownValueShown)) return false;
  return true;
}

std::string blockName(const std::string& bloque, const std::string& before) {
  if (bloque == "0") return "DEVENGADOS";
  if (bloque == "P") return "PRESTACIONES SOCIALES";
  if (bloque == "S") return "PARAFISCALES Y SEG SOCIAL";
  if (bloque.empty()) return "OTROS DEVENGADOS";
  return before;
}

const ReportFont kPlain{"DejaVu Sans", 8, false, 0};
const ReportFont kBold{"DejaVu Sans", 8, true, 0};

Band detail(const Row& row) {
  Band b(200);
  b.text({200, 0, 5000, 180}, pictured("@s50", row.descripcion), kPlain);
  b.text({5300, 0, 1000, 180}, pictured("@n10.2B", row.porcentaje), kPlain, TextAlign::Right);
  b.text({6500, 0, 1900, 180}, pictured("@n-17.2B", row.valor), kPlain, TextAlign::Right);
  return b;
}

void ImprimirDesglose(ReportRun& run, const Rows& rows) {
  std::string desTotal;                  // LOC:DES_TOTAL, the block's name
  double blockPercent = 0, blockAmount = 0;
  WideTotal granTotal;                   // LOC:GRAN_TOTAL
  auto blockFooter = [&] {
    Band b(300);
    b.text({200, 40, 5000, 180}, pictured("@s70", desTotal), kBold);
    b.text({5300, 40, 1000, 180}, pictured("@n10.2B", blockPercent), kBold, TextAlign::Right);
    b.text({6500, 40, 1900, 180}, pictured("@n-17.2B", blockAmount), kBold, TextAlign::Right);
    b.line({5300, 20, 3100, 0});
    return b;
  };
  auto totalFooter = [&] {
    Band b(350);
    b.label({200, 80, 3000, 200}, "T O T A L", kBold);
    b.text({6500, 80, 1900, 200}, granTotal.format("@n16"), kBold, TextAlign::Right);
    return b;
  };
  const Row* current = nullptr;
  GroupedReport groups(run.layout(), {{{}, totalFooter, {}},
                                      {{}, blockFooter, [&] {
                                         blockPercent = blockAmount = 0;
                                         desTotal = blockName(current->bloque, desTotal);
                                       }}});
  for (const Row& row : rows.all()) {
    current = &row;
    groups.detail({GLO.CONVENIO.get(), row.bloque}, detail(row));
    blockPercent += row.porcentaje;
    blockAmount += row.valor;
    granTotal.add(row.valor);
  }
  groups.finish();
}

}  // namespace

void RptDesgloceCotiza() {
  ReportMember member{"Qt1cv:RptDesgloceCotiza", "Report Progress...", "Cancel", false, false,
                      "#REPORT,AT(323,1573,8521,8896),PAPER(PAPER:USER,9000,11000)#DETAIL,AT()",
                      {&Relate.AGC, &Relate.CNVZ, &Relate.PTOM, &Relate.VSV, &Relate.CAD, &Relate.CPT},
                      {9000, 11000}, {323, 1573, kWidth, 8896}, "Desgloce de Cotización"};
  runReport(member, [](ReportRun& run) {
    run.layout().setPageHeader({323, 200, kWidth, 1300}, [&run](int page) {
      return commonHeaderBand(run, {"Ref - Qt1cv:RptDesgloceCotiza", " ", "@s12", "Desgloce de Cotización", kWidth}, page);
    });
    Rows rows;
    if (!LlenarDesglose(rows)) return false;
    ImprimirDesglose(run, rows);
    return true;
  });
}

QT1CV_EXPORT("QT1CV:RPTDESGLOCECOTIZA@F", RptDesgloceCotiza);

}  // namespace qt1cv
