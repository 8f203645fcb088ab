// Where a report's pages go once they exist: the preview, from which the user prints, and the
// printers (CUPS queues, or a file when printing to a file is switched on).
//
//   ReportPages pages{{"p1.pdf", "p2.pdf"}, "whole.pdf", "Cotizaciones de Convenios"};
//   PrinterRestore printer;                 // what the report sets applies to it only
//   reportPrinter().copies = KRF.NCOPIAS;
//   if (destino == "Disco") reportPrinter().device = ..., reportPrinter().printFile = ...;
//   PreviewOutcome o = showPreview(pages, {{"Exportacion", [&] { exportRows(); }}});
//
// The preview is a window ("Vista Preliminar") on the caller's thread, like any other: its page
// control "?Pagina" shows one page (the page's PDF for the display to draw, the page's text for
// tests and scripts), "?Primera", "?Anterior", "?Siguiente", "?Ultima" move through the pages,
// "?Acercar" and "?Alejar" zoom, "?Imprimir" opens the display's print dialog and prints, "?Cerrar"
// closes it. Extra commands are items of its menu "&Archivo", named "?" + their text without
// blanks ("?Exportacion"); they run on the caller's thread while the preview stays open.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/report/printer.h"

namespace qt1cv {

class TranslatorClass;

struct ReportPages {
  std::vector<std::filesystem::path> pageFiles;  // one PDF per page, in page order
  std::filesystem::path wholeReport;             // every page in one PDF: what printing sends
  std::string title;                             // the report's title (print job name)
};

// Printed: the user printed from the preview (it closed then). Closed: "?Cerrar". Cancelled: the
// close box, Esc, or the program closing the window.
enum class PreviewOutcome { Printed, Closed, Cancelled };

struct PreviewCommand {
  std::string text;          // "Exportacion"
  std::function<void()> run;
};

// How the preview window shows itself: maximised, and its texts through a translator.
struct PreviewLook {
  bool maximised = false;
  const TranslatorClass* translator = nullptr;  // none: the texts as they are
};

// Shows the pages and returns when the preview closes. Printing offers the thread's printer in the display's print dialog; a failed print is told to the user and the preview
// stays open. Without a display nothing is shown or printed (Closed).
PreviewOutcome showPreview(const ReportPages& pages, const std::vector<PreviewCommand>& commands = {},
                           const PreviewLook& look = {});

// Sends the whole report to the CUPS queue `printer` (blank: the default queue) with `copies`
// copies. False with the reason in `error` when it was not accepted.
bool printReport(const ReportPages& pages, const std::string& printer, int copies, std::string& error);
// Writes the whole report (its PDF, byte for byte) to `file`, replacing what was there: created
// new (O_EXCL|O_NOFOLLOW, mode 0600); a link there is removed, never followed.
bool printReportToFile(const ReportPages& pages, const std::filesystem::path& file, std::string& error);

// Prints with the calling thread's printer (runtime/report/printer.h): to its file when one is
// set, else to its device.
bool printWithSettings(const ReportPages& pages, std::string& error);

// The CUPS queues this machine can print to, the default first; empty without CUPS.
std::vector<std::string> availablePrinters();

// The text of each page of a PDF (pdftotext's layout), in page order; empty when it cannot be read.
std::vector<std::string> pdfPageTexts(const std::filesystem::path& pdf);

}  // namespace qt1cv
