// O_GETDEV: the output-device dialog the reports open before they run.
#include "platform/datamodule/globals.h"
#include "platform/framework/output_calls.h"
#include "runtime/core/journal.h"
#include "runtime/core/levels.h"
#include "runtime/report/output.h"
#include "runtime/report/private_files.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"

namespace qt1cv {

namespace {

constexpr const char* kCaption = "Dispositivo de Salida";
// Must stay within the range of short, since take() narrows the copies to KRF.NCOPIAS.
constexpr int kMaxCopies = 999;

// A line of the destination list: the text the user sees, and the values that take() puts into
// KRF.DESTINO and KRF.GENPRINT when it is chosen.
struct Choice {
  std::string shown;
  std::string destino;
  std::string printer;  // blank: the default printer
};

// The order here is the order of the rows in the dialog. With two printers, row 1 is the screen,
// rows 2 and 3 are the printers and rows 4 to 7 the other destinations.
std::vector<Choice> choices(const std::vector<std::string>& printers) {
  std::vector<Choice> list{{"Pantalla", destination::Screen, ""}};
  for (const std::string& p : printers) list.push_back({"Impresora " + p, destination::Printer, p});
  for (const char* d : {destination::Disk, destination::TextFile, destination::Metafile, destination::Email})
    list.push_back({d, d, ""});
  return list;
}

// Sets the globals from the user's choice; false, after telling the user, when it cannot.
bool take(const Choice& c, long copies, const std::vector<std::string>& printers) {
  // All the checks come before the first assignment to KRF, so a refused choice leaves the globals
  // as they were.
  if (copies < 1 || copies > kMaxCopies) {
    message("El numero de copias debe estar entre 1 y " + std::to_string(kMaxCopies), kCaption, Icon::Stop);
    return false;
  }
  std::string base = newReportBase().string();
  // The base name has to fit its global whole: a shortened path would name another file.
  if (base.size() > KRF.TMPFILE.capacity()) {
    message("La carpeta temporal es demasiado larga:|" + base, kCaption, Icon::Stop);
    return false;
  }
  // Destinations other than a printer carry no printer name and take the first one available; with
  // no printers at all, KRF.GENPRINT becomes blank.
  std::string printer = c.printer.empty() && !printers.empty() ? printers.front() : c.printer;
  if (printer.size() > KRF.GENPRINT.capacity()) {
    message("El nombre de la impresora es demasiado largo:|" + printer, kCaption, Icon::Stop);
    return false;
  }
  KRF.DESTINO = c.destino;
  KRF.GENPRINT = printer;
  KRF.NCOPIAS = static_cast<short>(copies);
  KRF.TMPFILE = base;
  return true;
}

}  // namespace

void O_GETDEV() {
  if (journal::on()) journal::call("O_GETDEV", {}, "KRF:PROCESO=" + journal::text(KRF.PROCESO.clip()));
  std::vector<std::string> printers = availablePrinters();
  std::vector<Choice> list = choices(printers);
  // Starts from the copies of the previous choice; zero or a negative number, which take() would
  // refuse, becomes 1.
  long copies = KRF.NCOPIAS.get() > 0 ? KRF.NCOPIAS.get() : 1;

  Window w(kCaption);
  w.addPrompt("?Destino:Prompt", "Destino :", "?Destino");
  w.addList("?Destino", {{"Destino", "", "@s40", 40}});
  w.addPrompt("?Copias:Prompt", "Copias :", "?Copias");
  w.addEntry("?Copias", Binding(copies), "@n-7");
  w.addButton("?OK", "&Aceptar").isDefault();
  w.addButton("?Cancel", "&Cancelar");
  std::vector<std::vector<std::string>> rows;
  // One row for each choice, in the same order, because the selected row is later used to find its
  // entry in `list`.
  for (const Choice& c : list) rows.push_back({c.shown});
  w.setPage("?Destino", rows, 1, false, false);
  w.setPageSize("?Destino", static_cast<int>(rows.size()));

  bool accepted = false;
  w.open();
  while (w.accept()) {
    if (w.is(EventKind::CloseWindow) || w.is(EventKind::Accepted, "?Cancel")) break;
    if (!w.is(EventKind::Accepted, "?OK") || !w.update()) continue;
    int row = w.selectedRow("?Destino");
    // Rows count from 1 and the vector from 0: row 3 is list[2]. A row outside the list must be
    // stopped here, before it is used as an index.
    if (row < 1 || row > static_cast<int>(list.size())) {
      message("Escoja el destino del reporte", kCaption, Icon::Stop);
      continue;
    }
    // When take() refuses, it has already told the user why, and the dialog stays open for another
    // choice.
    if (take(list[row - 1], copies, printers)) {
      accepted = true;
      break;
    }
  }
  w.close();
  // `accepted` is set only after take() succeeds, so every other way out of the loop counts as a
  // cancellation.
  GlobalRequest = accepted ? 0 : RequestCancelled;
}

}  // namespace qt1cv
