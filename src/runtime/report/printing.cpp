// Printing a report: the whole report's PDF to a CUPS queue, or to a file.
#include <cups/cups.h>

#include <fstream>
#include <sstream>

#include "runtime/report/output.h"
#include "runtime/report/private_files.h"

namespace qt1cv {

// True means that CUPS took the job, not that it has come out of the printer. Each failure sets
// `error`, and the checks come before any call to CUPS.
bool printReport(const ReportPages& pages, const std::string& printer, int copies, std::string& error) {
  if (pages.wholeReport.empty() || !std::filesystem::exists(pages.wholeReport)) {
    error = "El reporte no tiene paginas para imprimir";
    return false;
  }
  // Both ends are allowed: 1 and 999 pass, 0 and 1000 are refused.
  if (copies < 1 || copies > 999) {
    error = "Numero de copias fuera de rango: " + std::to_string(copies);
    return false;
  }
  std::string queue = printer;
  if (queue.empty()) {
    const char* fallback = cupsGetDefault();
    if (!fallback) {
      error = "No hay impresora predeterminada";
      return false;
    }
    queue = fallback;
  }
  cups_option_t* options = nullptr;
  // cupsAddOption allocates the array and returns its new length, so count goes from 0 to 1 to 2
  // and must be handed on to the next call and to cupsFreeOptions.
  int count = cupsAddOption("copies", std::to_string(copies).c_str(), 0, &options);
  count = cupsAddOption("document-format", "application/pdf", count, &options);
  std::string title = pages.title.empty() ? "Reporte" : pages.title;
  int job = cupsPrintFile(queue.c_str(), pages.wholeReport.c_str(), title.c_str(), count, options);
  // Released before the result is tested, so that success and failure both free the options.
  cupsFreeOptions(count, options);
  if (job == 0) {
    error = "No se pudo imprimir en " + queue + ": " + cupsLastErrorString();
    return false;
  }
  return true;
}

// The report is read whole into memory, and writePrivateFile() then replaces any file already at
// that path.
bool printReportToFile(const ReportPages& pages, const std::filesystem::path& file, std::string& error) {
  std::ifstream in(pages.wholeReport, std::ios::binary);
  if (pages.wholeReport.empty() || !in) {
    error = "El reporte no tiene paginas para imprimir";
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return writePrivateFile(file, bytes.str(), error);
}

// A print file set for the thread wins over its device and copies.
bool printWithSettings(const ReportPages& pages, std::string& error) {
  const ReportPrinter& p = reportPrinter();
  if (!p.printFile.empty()) return printReportToFile(pages, p.printFile, error);
  return printReport(pages, p.device, p.copies, error);
}

// Lists the default destination first and the rest in CUPS order. A destination with an instance
// is named "queue/instance", as in "Laser/duplex".
std::vector<std::string> availablePrinters() {
  cups_dest_t* dests = nullptr;
  int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string name = dests[i].name;
    if (dests[i].instance) name += std::string("/") + dests[i].instance;
    if (dests[i].is_default)
      names.insert(names.begin(), name);
    else
      names.push_back(name);
  }
  // The names were copied into strings above; the destinations' own text is gone after this call.
  cupsFreeDests(count, dests);
  return names;
}

}  // namespace qt1cv
