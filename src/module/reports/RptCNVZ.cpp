// "Cotizaciones de Convenios": for the agreement GLO:CONVENIO, one row per quote item and kind of
// budget line, with the budget's amounts spread over the twelve months; its preview exports the
// rows to a spreadsheet.
#include <array>
#include <map>
#include <set>
#include <tuple>

#include "module/frame/exports.h"
#include "module/quotes/quote_items.h"
#include "module/reports/report_output.h"
#include "module/reports/reports.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

namespace {

constexpr int kWidth = 10385;
// Twelve months end at 1900 + 12 * 705 = 10360, just inside kWidth; widening a month column means
// moving the start or the page width as well.
constexpr int kMonthX = 1900, kMonthWidth = 705;
const std::array<const char*, 12> kMonthHeads{"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                              "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

// A row of Q: one quote item (type and code) and kind of budget line.
struct Row {
  std::string descripcion;  // Q:DESCRIPCION
  std::string concatenado;  // Q:CONCATENADO
  // Index 0 is January, as monthIndex returns it.
  std::array<WideTotal, 12> months;  // Q:1 .. Q:12
};
using RowKey = std::tuple<std::string, std::string, std::string>;  // CCOSTO, CUENTA, AREA
using Rows = std::map<RowKey, Row>;

int monthIndex(const std::string& mes) {
  static const std::map<std::string, int> months{{"01", 0}, {"02", 1}, {"03", 2}, {"04", 3}, {"05", 4},  {"06", 5},
                                                 {"07", 6}, {"08", 7}, {"09", 8}, {"10", 9}, {"11", 10}, {"12", 11}};
  auto it = months.find(mes);
  // Only the two-digit codes match: "03" gives 2, while "3" or "13" gives -1, and the caller then
  // adds no amount.
  return it == months.end() ? -1 : it->second;
}

std::string kindLabel(const std::string& kind, const std::string& itemLabel) {
  static const std::map<std::string, std::string> labels{
      {"1", "Prestaciones"}, {"2", "Administracion"}, {"3", "AIU"}, {"4", "IVA"}};
  auto it = labels.find(upper(clip(kind)));
  // Kinds 1 to 4 have fixed names, so "3" gives "AIU"; any other kind is shown under the item's
  // own label.
  return it == labels.end() ? itemLabel : it->second;
}

// The item type of the current quote line, as the budget lines hold it: upper case ('c' is 'C').
std::string itemType() { return upper(CNVZ.TIPOCTZ.clip()); }

// The budget lines of the current quote line's item, into the rows.
void AcumularPresupuesto(Rows& rows) {
  std::string type = itemType(), code = CNVZ.CODIGOTIPO.clip();
  std::string description = cutToWidth(CNVZ.DESCRIPCION.clip(), 60);
  // The code stands at the end, so it is the first thing lost at 50 characters: after a
  // description of 44, " PARA " fills the rest.
  std::string itemLabel = cutToWidth(description + " PARA " + code, 50);
  std::string agreement = GLO.CONVENIO.clip();
  SqlQueryLoop q(Access.PTOM, SqlOnError::C());
  q.each(SqlText(" SELECT * FROM PTOM  WHERE  PTOM.PRESUPUESTO = ") + FNSQLFMT(agreement) +
             " AND PTOM.CONVENIO = " + FNSQLFMT(agreement) + " AND PTOM.TP_ITEM = " + FNSQLFMT(type) +
             " AND PTOM.CODIGO = " + FNSQLFMT(code) + " ORDER BY PTOM.TP_NOVEDAD",
         [&] {
           std::string kind = PTOM.TP_NOVEDAD.clip();
           // The first line of a kind creates the row and its labels; later ones only add to it.
           // Two lines of kind 1 in month "03", of 100 and 50, give one row with 150 at index 2.
           auto [at, added] = rows.try_emplace(RowKey{type, code, kind});
           if (added) {
             at->second.descripcion = description;
             at->second.concatenado = kindLabel(kind, itemLabel);
           }
           if (int m = monthIndex(PTOM.MES.clip()); m >= 0) at->second.months[static_cast<std::size_t>(m)].add(PTOM.VALOR.num());
         });
}

Rows LeerLineasCotizacion() {
  Rows rows;
  std::set<std::pair<std::string, std::string>> items;
  quoteItemsLoop().each(quoteItemsStatement(" ORDER BY CNVZ.TIPOCTZ"), [&] {
    // Several quote lines may name the same item, but its budget lines are read only for the
    // first; a second pass would add the same amounts again. The label also comes from that first
    // line.
    if (items.insert({itemType(), CNVZ.CODIGOTIPO.clip()}).second) AcumularPresupuesto(rows);
  });
  return rows;
}

// Reads the CNV buffer when the band is built, so the agreement must have been fetched before the
// first detail is printed.
Band groupHeader() {
  ReportFont bold{"DejaVu Sans", 7, true, 0};
  Band b(480);
  b.text({0, 0, 1500, 170}, pictured("@s20", CNV.CONVENIO.str()));
  b.text({1600, 0, 3000, 170}, pictured("@s30", CNV.DESCRIPCION.str()));
  // December starts at 1900 + 11 * 705 = 9655. detail() uses the same formula, which keeps the
  // amounts under their month; change both together.
  for (std::size_t m = 0; m < 12; ++m)
    b.label({kMonthX + static_cast<int>(m) * kMonthWidth, 230, kMonthWidth, 170}, kMonthHeads[m], bold, TextAlign::Right);
  b.line({0, 440, kWidth, 0});
  return b;
}

Band detail(const Row& row) {
  ReportFont amounts{"DejaVu Sans", 6, false, 0};
  // The height equals the 396 of the DETAIL entry in RptCNVZ. The label takes 0 to 170 and the
  // amounts 200 to 370, so a long label can run across the month columns without touching a
  // figure.
  Band b(396);
  b.text({0, 0, 6000, 170}, pictured("@s50", row.concatenado), ReportFont{"DejaVu Sans", 7, false, 0});
  for (std::size_t m = 0; m < 12; ++m)
    b.text({kMonthX + static_cast<int>(m) * kMonthWidth, 200, kMonthWidth, 170}, row.months[m].format("@n14"), amounts,
           TextAlign::Right);
  return b;
}

void ImprimirDetalle(ReportRun& run, const Rows& rows) {
  // With no rows, not even the group heading is printed.
  if (rows.empty()) return;
  CNV.clear();
  CNV.CONVENIO = GLO.CONVENIO.get();
  if (Access.CNV.tryFetch(CNV.CNVLLAVE) != Level::Benign) return;
  GroupedReport groups(run.layout(), {{groupHeader, {}, {}}});
  // Each row passes the same agreement code, so they all fall into one group. The map's key sets
  // the order: type, code, then kind of line.
  for (const auto& [key, row] : rows) groups.detail({GLO.CONVENIO.get()}, detail(row));
  groups.finish();
}

std::vector<std::vector<std::string>> LlenarDatosExportacion(const Rows& rows) {
  std::vector<std::vector<std::string>> data;
  for (const auto& [key, row] : rows) {
    // The label and twelve months make 13 cells, in the order of the 13 column names in
    // PrepararExportacion.
    std::vector<std::string> r{row.concatenado};
    for (const WideTotal& m : row.months) r.push_back(m.toString());
    data.push_back(std::move(r));
  }
  return data;
}

SpreadsheetExport PrepararExportacion(std::vector<std::vector<std::string>> data) {
  SpreadsheetExport e;
  const std::array<const char*, 13> names{"CONCATENADO", "ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO",
                                          "JULIO",       "AGOSTO", "SEP",   "OCT",   "NOV",  "DIC"};
  // Column numbers start at 1; the first column is text and the others are numbers.
  for (std::size_t i = 0; i < names.size(); ++i)
    e.columns.push_back({static_cast<short>(i + 1), names[i], 100, i == 0 ? "@s50" : "@n-16"});
  e.rows = std::move(data);
  e.parameters = {"1,2,3,4,5,6,7,8,9,10,11,12,13,", ";", "Spanish", "", "1", "", "13", "HTML|EXCEL|WORD|ASCII|XML|",
                  "REPORT"};
  e.title = "Summary";
  e.file = documentsFolder() + "/Qt1cv_RptCNVZ";
  return e;
}

}  // namespace

void RptCNVZ() {
  ReportMember member{"Qt1cv:RptCNVZ", "Progreso...", "Cancelar", true, true,
                      "#REPORT,AT(354,1292,10385,6698),PAPER(PAPER:LETTER)#DETAIL,AT(,,,396)",
                      {&Relate.CNV, &Relate.CNVZ, &Relate.PTOM, &Relate.VSV}, {11000, 8500}, {354, 1292, kWidth, 6698},
                      "Cotizaciones de Convenios"};
  // Lives outside the callback because the preview command keeps a reference to it and may be used
  // after the callback has returned.
  std::vector<std::vector<std::string>> exportRows;
  runReport(member, [&](ReportRun& run) {
    run.layout().setPageHeader({354, 150, kWidth, 1100}, [&run](int page) {
      return commonHeaderBand(run, {"Ref. Qt1cv:RptCNVZ", "  ", "@s8", "Cotizaciones de Convenios", kWidth}, page);
    });
    Rows rows = LeerLineasCotizacion();
    ImprimirDetalle(run, rows);
    for (auto& r : LlenarDatosExportacion(rows)) exportRows.push_back(std::move(r));
    // The test keeps the command from being added to a run that already offers one.
    if (run.commandsOffered() == 0)
      run.addPreviewCommand({"Exportacion", [&exportRows] { exportToSpreadsheet(PrepararExportacion(exportRows)); }});
    return true;
  });
}

// ImprimirCotizacion calls the report by this exact name, so a change here must be made there too.
QT1CV_EXPORT("QT1CV:RPTCNVZ@F", RptCNVZ);

}  // namespace qt1cv
