// "RESUMEN ECONOMICO DE LA FACTURA PARA SERVICIO DE ASEO": the final quote of a cleaning-service
// contract, one line per quote item with its AIU and IVA, the month's totals, the totals for the
// months of the quote, the validity notice and the workers' benefits; with "Archivo" one line of
// the figures into the text file.
#include <cmath>
#include <cstdint>
#include <vector>

#include "module/frame/exports.h"
#include "module/quotes/quote_items.h"
#include "module/reports/report_output.h"
#include "module/reports/reports.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

namespace {

constexpr int kWidth = 10198;
const ReportFont kPlain{"DejaVu Sans", 7, false, 0};
const ReportFont kBold{"DejaVu Sans", 7, true, 0};
const ReportFont kTitle{"DejaVu Sans", 12, true, 0};
const ReportFont kSmall{"DejaVu Sans", 7, false, 0};
const ReportFont kSmallBold{"DejaVu Sans", 7, true, 0};

// Printed under the totals and written as one field of the text file, in both cases only when the
// setting read in printSummary is "S".
const char* const kNotice =
    "ESTOS VALORES TENDRAN VIGENCIA HASTA TANTO EL GOBIERNO NACIONAL MODIFIQUE EL MONTO ACTUAL DEL SALARIO MINIMO, "
    "AUXILO DE TRANSPORTE, O EN EL MOMENTO QUE SE PROMULGUE LEY O DECRETO QUE MODIFIQUE LAS PRESTACIONES SOCIALES, "
    "SEGURIDAD SOCIAL EN CASO DE CUALQUIER REFORMA TRIBUTARIA.";
// The family compensation fund of this deployment.
const char* const kCompensationFund = "Familiar";

// A bullet of the benefits list: the middle dot, seven non-breaking spaces, a blank, the text.
std::string bullet(const std::string& text) {
  // In UTF-8 the non-breaking space takes two bytes, so it is kept as a string and appended; a
  // repeat count on a single char could not build it.
  std::string nbsp = "\u00A0";
  std::string spaces;
  for (int i = 0; i < 7; ++i) spaces += nbsp;
  return "\u00B7" + spaces + " " + text;
}

// These texts serve both the printed list and the "Archivo" line, which take them in different
// orders, so a change of wording here reaches both outputs.
struct Benefits {
  std::string cesantias = bullet("Cesantías"), intereses = bullet("Intereses a las cesantías"),
              vacaciones = bullet("Vacaciones"), prima = bullet("Prima"), iss = bullet("I.S.S."),
              caja = bullet(std::string("Caja de Compensación ") + kCompensationFund), sena = bullet("SENA"),
              icbf = bullet("I.C.B.F");
  std::string uniforme = "\u00B7 Cada empleado tiene derecho a su uniforme y escarapela de identificación";
};

// A quote item's row; the amounts are whole units of 64 bits.
struct Item {
  // cant and vrUnitario stay 0 for items of type "I", which have no quantity of their own.
  std::string descrip;
  std::int64_t cant = 0, vrUnitario = 0, subtotal = 0, aiu = 0, subtotalAiu = 0, iva = 0, totalMes = 0;
};

// Holds the month's sums first; printSummary then multiplies the amounts in place, so the same
// object later holds the figures for the whole period.
struct Totals {  // LOC:CANTIDAD .. LOC:VRTOTAL
  double cantidad = 0, subtotal = 0, valorAiu = 0, subtotalAiu = 0, vrIva = 0, vrTotal = 0;
};

// INT(value) as a whole amount; a value beyond 64 bits is refused.
std::int64_t whole(double value, bool& fits) {
  // The limit lies just under 2^63 (about 9.223e18), because casting a NaN, an infinity or a
  // larger double to a 64-bit integer is undefined. The flag is only ever lowered, so one flag can
  // gather the outcome of many calls.
  double v = intPart(value);
  if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) {
    fits = false;
    return 0;
  }
  return static_cast<std::int64_t>(v);
}

// The two percentages are for the column headings only; the amounts are worked out from each row's
// own percentages.
struct Summary {
  std::vector<Item> items;
  double porctAiu = 0, porctIva = 0;
};

// The contract's items; false when the database refused the statement or an amount is too large.
bool LlenarItems(Summary& s) {
  SqlQueryLoop q = quoteItemsLoop();
  if (!q.open(quoteItemsStatement())) return false;
  bool fits = true;
  while (q.next()) {
    // Overwritten on each row, so the headings show the percentages of the last row read, and 0
    // when the contract has no items.
    s.porctAiu = CNVZ.PORCT_AIU.num();
    s.porctIva = CNVZ.PORCT_IVA.num();
    Item it;
    // For type "I" the rate is already the whole amount. Otherwise the product is taken before the
    // fractions are cut: a quantity of 2.5 at 1000 gives a subtotal of 2500, though the quantity
    // column shows 2.
    if (CNVZ.TIPOCTZ.clip() == "I") {
      it.subtotal = whole(CNVZ.TARIFA.num(), fits);
    } else {
      it.subtotal = whole(CNVZ.VALORTIPO.num() * CNVZ.TARIFA.num(), fits);
      it.cant = whole(CNVZ.VALORTIPO.num(), fits);
      it.vrUnitario = whole(CNVZ.TARIFA.num(), fits);
    }
    // Each step starts from the truncated result of the one before. With a subtotal of 1005, AIU
    // 10 and IVA 19: AIU 100.5 becomes 100, the subtotal with AIU is 1105, IVA 209.95 becomes 209,
    // and the month total is 1314.
    it.aiu = whole(double(it.subtotal) * CNVZ.PORCT_AIU.num() / 100, fits);
    it.subtotalAiu = it.subtotal + it.aiu;
    it.iva = whole(double(it.subtotalAiu) * CNVZ.PORCT_IVA.num() / 100, fits);
    it.totalMes = it.subtotalAiu + it.iva;
    it.descrip = cutToWidth(CNVZ.OBSERVACIONES.clip(), 150);
    s.items.push_back(std::move(it));
  }
  // Told once after the loop, however many amounts were too large. The false result then makes
  // printSummary give up before anything is laid out.
  if (!fits) message("Un valor de la cotizacion es demasiado grande para el informe", "Atencion", Icon::Exclamation);
  return fits;
}

// Columns of the figures: x and width of quantity, unit value, subtotal, AIU, subtotal with AIU,
// IVA, month total.
constexpr int kX[] = {3300, 3900, 4950, 6000, 7050, 8100, 9150};
// The last column ends at 9150 + 1000 = 10150, inside kWidth; a wider kW or a further column has
// to respect that limit.
constexpr int kW = 1000;

// Needs the items read beforehand, since the percentages under the headings come from the summary.
Band pageHeader(const ReportRun& run, const Summary& s) {
  Band b(1450);
  b.image({0, 0, 1200, 700}, run.logo());
  b.text({1300, 0, 8800, 260}, pictured("@s150", GLO.NOMBRE.get()), kTitle);
  b.label({1300, 330, 8800, 260}, "RESUMEN ECONOMICO DE LA FACTURA PARA SERVICIO DE ASEO", kTitle);
  struct Head {
    int column;
    const char* top;
    const char* bottom;
  };
  b.label({0, 900, 3200, 170}, "Descripción", kBold);
  // column is an index into kX. An empty bottom means a heading of one line, and the test on its
  // first character below skips the second label.
  for (Head h : {Head{0, "Cant.", ""}, Head{1, "Vr Unitario", ""}, Head{2, "Subtotal", ""}, Head{3, "Valor AIU", ""},
                 Head{4, "Subtotal", ""}, Head{5, "Vr IVA sobre", "Subtotal"}, Head{6, "Valor", "Total Mes"}}) {
    b.label({kX[h.column], 900, kW, 170}, h.top, kBold, TextAlign::Right);
    if (*h.bottom) b.label({kX[h.column], 1080, kW, 170}, h.bottom, kBold, TextAlign::Right);
  }
  // The number gives up the last 150 units of its column to the "%" label: for AIU it ends at 6850
  // and the sign starts at 6860. The IVA percentage stands one line lower than this one because
  // "Subtotal" already fills the second line there.
  b.text({kX[3], 1080, kW - 150, 170}, pictured("@n6.2", s.porctAiu), kPlain, TextAlign::Right);
  b.label({kX[3] + kW - 140, 1080, 140, 170}, "%", kPlain);
  b.text({kX[5], 1250, kW - 150, 170}, pictured("@n5.2", s.porctIva), kPlain, TextAlign::Right);
  b.label({kX[5] + kW - 140, 1250, 140, 170}, "%", kPlain);
  b.line({0, 1440, kWidth, 0});
  return b;
}

Band itemDetail(const Item& it) {
  Band b(220);
  b.textBox({0, 20, 3200, 180}, it.descrip, kPlain);
  // Kept in 64-bit integers and printed through Decimal, as a double holds whole numbers exactly
  // only up to 2^53. The order must match both the pictures below and the columns of kX.
  const std::int64_t figures[] = {it.cant, it.vrUnitario, it.subtotal, it.aiu, it.subtotalAiu, it.iva, it.totalMes};
  const char* pictures[] = {"@n6", "@n16", "@n16", "@n16", "@n16", "@n15", "@n15"};
  for (int c = 0; c < 7; ++c)
    b.text({kX[c], 20, kW, 180}, pictured(pictures[c], Decimal(figures[c], 0)), kPlain, TextAlign::Right);
  return b;
}

void totalFigures(Band& b, int y, const Totals& t) {
  // The three arrays run in parallel. Column 1, the unit value, is left out because a sum of unit
  // prices means nothing; so the second figure, the subtotal, goes to column 2 at x 4950.
  const double figures[] = {t.cantidad, t.subtotal, t.valorAiu, t.subtotalAiu, t.vrIva, t.vrTotal};
  const int columns[] = {0, 2, 3, 4, 5, 6};
  const char* pictures[] = {"@n7", "@n16", "@n16", "@n16", "@n15", "@n16"};
  for (int i = 0; i < 6; ++i)
    b.text({kX[columns[i]], y, kW, 180}, pictured(pictures[i], figures[i]), kBold, TextAlign::Right);
}

Band monthTotal(const Totals& t) {
  Band b(300);
  b.line({kX[0], 20, kWidth - kX[0], 0});
  b.label({0, 60, 3200, 180}, "TOTAL SERVICIO DE ASEO MES", kBold);
  totalFigures(b, 60, t);
  return b;
}

Band periodTotal(const Totals& t, const std::string& notice, const Benefits& benefits) {
  Band b(300);
  b.label({0, 40, 2000, 180}, "TOTAL SERVICIOS DE ASEO POR", kBold);
  b.text({2000, 40, 400, 180}, pictured("@n4", double(GLO.MESES.get())), kBold, TextAlign::Right);
  b.label({2450, 40, 700, 180}, "MESES", kBold);
  totalFigures(b, 40, t);
  b.line({0, 280, kWidth, 0});
  int y = 340;
  if (!notice.empty()) {
    b.textBox({0, y, kWidth, 120}, notice, kSmall);
    // The list starts 60 below the band's height as it stands after the notice was added; with no
    // notice it starts at 340.
    y = b.height() + 60;
  }
  b.label({0, y, 4000, 150}, "PRESTACIONES SOCIALES DEL TRABAJADOR", kSmallBold);
  for (const std::string* line : {&benefits.cesantias, &benefits.intereses, &benefits.vacaciones, &benefits.prima,
                                  &benefits.iss, &benefits.caja, &benefits.sena, &benefits.icbf, &benefits.uniforme}) {
    // Moved down before each line is drawn, so the first benefit falls 150 below the heading
    // instead of on top of it.
    y += 150;
    b.text({100, y, 8000, 150}, *line, kSmall);
  }
  return b;
}

std::string n015(double value) { return pictured("@n015", value); }

// The "Archivo" line: every field followed by a comma, the item fields from the last item.
std::string textFileLine(const Item& last, const Totals& t, const std::string& notice, const Benefits& b) {
  // A reader can tell the fields apart only by position, so the order and the repeated totals are
  // part of the format; inserting a field shifts all that follow.
  std::vector<std::string> fields{
      n015(double(last.subtotal)), n015(double(last.aiu)), n015(double(last.totalMes)), last.descrip,
      n015(double(last.cant)), n015(double(last.subtotalAiu)), n015(double(last.iva)), n015(double(last.vrUnitario)),
      n015(t.cantidad), n015(t.subtotal), n015(t.vrTotal), n015(t.valorAiu), n015(t.subtotalAiu), n015(t.vrIva),
      "TOTAL SERVICIO DE ASEO MES", n015(t.cantidad), n015(t.subtotalAiu), n015(t.vrTotal),
      n015(double(GLO.MESES.get())), "MESES", clip(notice), "PRESTACIONES SOCIALES DEL TRABAJADOR", b.cesantias,
      b.intereses, b.vacaciones, b.sena, b.prima, b.iss, b.icbf, b.caja, b.uniforme, "TOTAL SERVICIOS DE ASEO POR",
      n015(t.vrIva), n015(t.subtotal), n015(t.valorAiu)};
  std::string line;
  for (const std::string& f : fields) line += f + ",";
  return line;
}

// The pipeline may call this more than once in a run, so the items and totals are local and start
// afresh on each call.
bool printSummary(ReportRun& run) {
  std::string notice;
  // Any value other than "S" leaves the notice empty, which removes its box from the last band and
  // leaves its field blank in the text file.
  if (LEERVSV("CNVZ:ImprimePIE", 0, "Determina si Imprime pie o no", "Alfanumerica", "S") == "S") notice = kNotice;
  Summary s;
  if (!LlenarItems(s)) return false;
  run.layout().setPageHeader({302, 150, kWidth, 1500}, [&run, &s](int) { return pageHeader(run, s); });
  Totals t;
  for (const Item& it : s.items) {  // ImprimirItems
    run.layout().print(itemDetail(it));
    // The sums add the already truncated amounts of the items, so the totals agree with the
    // figures printed above them.
    t.cantidad += double(it.cant);
    t.subtotal += double(it.subtotal);
    t.valorAiu += double(it.aiu);
    t.subtotalAiu += double(it.subtotalAiu);
    t.vrIva += double(it.iva);
    t.vrTotal += double(it.totalMes);
  }
  Benefits benefits;
  // Has to be printed before the multiplication below, which overwrites the month's amounts.
  run.layout().print(monthTotal(t));
  const double months = GLO.MESES.get();
  // The quantity is not in this list: three months of 1314 make 3942, but the number of units
  // contracted stays the same.
  for (double* total : {&t.subtotal, &t.valorAiu, &t.subtotalAiu, &t.vrIva, &t.vrTotal}) *total *= months;
  run.layout().print(periodTotal(t, notice, benefits));
  // Calling back() on an empty vector is undefined, so a contract without items writes a blank
  // item with zero figures.
  if (run.destinationIs("ARCHIVO"))
    run.addTextFileLine(textFileLine(s.items.empty() ? Item{} : s.items.back(), t, notice, benefits));
  return true;
}

}  // namespace

void RptCotizacionDef() {
  ReportMember member{"Qt1cv:RptCotizacionDef", "Report Progress...", "Cancel", false, false,
                      "#REPORT,AT(302,1667,10198,6406),PAPER(PAPER:LETTER)#DETAIL,AT(,,10167,2781)",
                      {&Relate.AGC, &Relate.CNVZ, &Relate.PTOM, &Relate.VSV, &Relate.CAD, &Relate.CPT},
                      {11000, 8500}, {302, 1667, kWidth, 6406}, "Resumen Economico"};
  // ReportRun keeps a reference to member, not a copy, so the local has to live until this call
  // returns.
  runReport(member, printSummary);
}

QT1CV_EXPORT("QT1CV:RPTCOTIZACIONDEF@F", RptCotizacionDef);

}  // namespace qt1cv
