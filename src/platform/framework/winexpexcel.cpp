// KRF55:WINEXPEXCEL: the spreadsheet export window over a report's rows.
#include <sstream>

#include "platform/framework/output_calls.h"
#include "runtime/core/journal.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"

namespace qt1cv {

namespace {

constexpr const char* kCaption = "Exportacion de Datos";

// The formats offered by the parameter row "HTML|EXCEL|WORD|ASCII|XML|".
std::vector<std::string> formatsOffered(const std::vector<std::string>& parameters) {
  std::vector<std::string> formats;
  // The formats are the eighth parameter. With fewer than eight the stream is empty, the loop
  // below adds nothing and the EXCEL default applies.
  std::stringstream list(parameters.size() >= 8 ? clip(parameters[7]) : std::string());
  // The sample row gives five formats: the bar at its end yields no sixth piece, and blank pieces
  // between bars are dropped.
  for (std::string f; std::getline(list, f, '|');)
    if (!trim(f).empty()) formats.push_back(trim(f));
  if (formats.empty()) formats = {"EXCEL"};
  return formats;
}

}  // namespace

// Lets the user pick a format and runs the export from inside the window's event loop. A missing
// choice or a failed export leaves the window open for another try; success, cancelling or closing
// ends it.
void WINEXPEXCEL(const std::vector<ExportColumn>& columns, const std::vector<ExportRow>& rows,
                 const std::vector<std::string>& parameters, short options, const std::string& title,
                 unsigned char showProgress, unsigned char askFormat, const std::string& path) {
  if (journal::on())
    journal::call("KRF55:WINEXPEXCEL", {journal::number(long(columns.size())) + " columns",
                                        journal::number(long(rows.size())) + " rows", journal::list(parameters),
                                        journal::number(options), journal::text(title), journal::number(showProgress),
                                        journal::number(askFormat), journal::text(path)});
  std::vector<std::string> formats = formatsOffered(parameters);
  Window w(kCaption);
  w.addPrompt("?Formato:Prompt", "Formato :", "?Formato");
  w.addList("?Formato", {{"Formato", "", "@s10", 10}});
  std::vector<std::vector<std::string>> shown;
  // One row per format in the same order, so that the selected row number leads back to its entry
  // in formats.
  for (const std::string& f : formats) shown.push_back({f});
  w.setPage("?Formato", shown, 1, false, false);
  w.setPageSize("?Formato", static_cast<int>(shown.size()));
  w.addString("?Archivo", Binding(), "");
  w.setText("?Archivo", clip(path));
  w.addButton("?OK", "&Exportar").isDefault();
  w.addButton("?Cancel", "&Cancelar");
  w.open();
  while (w.accept()) {
    if (w.is(EventKind::CloseWindow) || w.is(EventKind::Accepted, "?Cancel")) break;
    if (!w.is(EventKind::Accepted, "?OK")) continue;
    int row = w.selectedRow("?Formato");
    // Rows count from 1 and the vector from 0: row 1 is formats[0]. The range check must come
    // before the index below, as a row outside it would read past the vector.
    if (row < 1 || row > static_cast<int>(formats.size())) {
      message("Escoja el formato de la exportacion", kCaption, Icon::Stop);
      continue;
    }
    std::string error;
    std::string file = krf::exportRows(formats[row - 1], columns, rows, parameters, title, path, error);
    // An empty file name is the sign of failure, and error then supplies the text shown.
    if (file.empty()) {
      message("No se pudo exportar:|" + error, kCaption, Icon::Stop);
      continue;
    }
    // Shows the name exportRows returned, not the path the caller passed in.
    message("Datos exportados a|" + file, kCaption, Icon::Information);
    break;
  }
  w.close();
}

}  // namespace qt1cv
