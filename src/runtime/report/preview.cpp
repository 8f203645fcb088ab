// The report preview: one page at a time, page moves, zoom, print, close, and the report's own
// commands in its menu.
#include <algorithm>
#include <optional>

#include "runtime/report/output.h"
#include "runtime/ui/display.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/translator.h"
#include "runtime/ui/window.h"

namespace qt1cv {

namespace {

// In ascending order and holding kDefaultZoom: zoom() looks the current percentage up here by
// exact value and moves to a neighbouring entry.
constexpr int kZoomSteps[] = {50, 75, 100, 125, 150, 200, 300};
constexpr int kDefaultZoom = 100;

// Drops blanks and ampersands and puts "?" in front: "&Ver detalle" gives "?Verdetalle". build()
// and runCommand() both use it, so an item is recognised under the name it was added with; command
// texts must therefore differ in more than blanks and ampersands.
std::string commandName(const std::string& text) {
  std::string name = "?";
  for (char c : text)
    if (c != ' ' && c != '&') name += c;
  return name;
}

class Preview {
 public:
  Preview(const ReportPages& pages, const std::vector<PreviewCommand>& commands, const PreviewLook& look)
      : pages_(pages), commands_(commands), window_("Vista Preliminar"), texts_(pages.pageFiles.size()) {
    build();
    window_.setMaximised(look.maximised);
    if (look.translator) look.translator->TranslateWindow(window_);
  }

  // Returns Printed only after a print that succeeded, Closed for the close button, and Cancelled
  // when the window is closed or accept() ends the loop.
  PreviewOutcome run() {
    window_.open();
    showPage();
    PreviewOutcome outcome = PreviewOutcome::Cancelled;
    while (window_.accept()) {
      if (window_.is(EventKind::CloseWindow)) break;
      if (window_.event().kind != EventKind::Accepted) continue;
      if (window_.is(EventKind::Accepted, "?Cerrar")) {
        outcome = PreviewOutcome::Closed;
        break;
      }
      // print() runs only when its button was accepted. When it returns false, because the dialog
      // was declined or printing failed, the loop goes on and the preview stays open.
      if (window_.is(EventKind::Accepted, "?Imprimir") && print()) {
        outcome = PreviewOutcome::Printed;
        break;
      }
      // These three test the same event against their own controls and do nothing when none
      // matches.
      move();
      zoom();
      runCommand();
    }
    window_.close();
    return outcome;
  }

 private:
  int pageCount() const { return static_cast<int>(pages_.pageFiles.size()); }

  // The title, a row of page moves, a row of zoom, the page, then print and close.
  void build() {
    window_.addString("?Titulo", Binding(), "");
    window_.setText("?Titulo", pages_.title);
    window_.addString("?NumPagina", Binding(), "");
    window_.addButton("?Primera", "|<").tip("Primera pagina");
    window_.addButton("?Anterior", "<").tip("Pagina anterior");
    window_.addButton("?Siguiente", ">").tip("Pagina siguiente");
    window_.addButton("?Ultima", ">|").tip("Ultima pagina");
    window_.addString("?Zoom", Binding(), "");
    window_.addButton("?Alejar", "-").tip("Alejar");
    window_.addButton("?Acercar", "+").tip("Acercar");
    window_.add(ControlKind::Page, "?Pagina");
    window_.addButton("?Imprimir", "&Imprimir");
    window_.addButton("?Cerrar", "&Cerrar").isDefault();
    if (!commands_.empty()) {
      window_.addMenu("?MenuArchivo", "&Archivo");
      for (const PreviewCommand& c : commands_) window_.addItem(commandName(c.text), c.text, "?MenuArchivo");
    }
  }

  // Redraws everything that depends on page_ and zoom_, so each change of either must end here.
  // With no pages, the tests of n keep page_ - 1 from indexing an empty list.
  void showPage() {
    int n = pageCount();
    window_.setText("?NumPagina", n == 0 ? "Sin paginas" : "Pagina " + std::to_string(page_) + " de " + std::to_string(n));
    window_.setFile("?Pagina", n == 0 ? std::string() : pages_.pageFiles[page_ - 1].string());
    window_.setText("?Pagina", n == 0 ? std::string() : pageText(page_));
    window_.setValue("?Pagina", zoom_);
    window_.setText("?Zoom", std::to_string(zoom_) + "%");
    // With no pages, page_ is still 1 and n is 0, so both flags are true and all four move buttons
    // are disabled.
    bool first = page_ <= 1, last = page_ >= n;
    for (const char* b : {"?Primera", "?Anterior"}) first ? window_.disable(b) : window_.enable(b);
    for (const char* b : {"?Siguiente", "?Ultima"}) last ? window_.disable(b) : window_.enable(b);
    n == 0 ? window_.disable("?Imprimir") : window_.enable("?Imprimir");
  }

  // A page's text, read the first time the page is shown.
  const std::string& pageText(int page) {
    // An unset entry means not read yet; an empty string means read and found without text, so
    // such a page is not read again.
    std::optional<std::string>& text = texts_[page - 1];
    if (!text) {
      std::vector<std::string> read = pdfPageTexts(pages_.pageFiles[page - 1]);
      text = read.empty() ? std::string() : read.front();
    }
    return *text;
  }

  void move() {
    int to = page_;
    if (window_.is(EventKind::Accepted, "?Primera")) to = 1;
    if (window_.is(EventKind::Accepted, "?Anterior")) to = page_ - 1;
    if (window_.is(EventKind::Accepted, "?Siguiente")) to = page_ + 1;
    if (window_.is(EventKind::Accepted, "?Ultima")) to = pageCount();
    // Moves past either end stay on the end page: "?Siguiente" on page 5 of 5 asks for 6 and gets
    // 5, so nothing is redrawn. The inner max keeps the upper bound at 1 when there are no pages,
    // since std::clamp needs low <= high.
    to = std::clamp(to, 1, std::max(1, pageCount()));
    if (to != page_) {
      page_ = to;
      showPage();
    }
  }

  void zoom() {
    // zoom_ only takes values from the table, so the search finds it. At 100 the neighbours are
    // 125 and 75; at 300 or 50 the bound tests leave the zoom as it is.
    const int* step = std::find(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_);
    int to = zoom_;
    if (window_.is(EventKind::Accepted, "?Acercar") && step + 1 < std::end(kZoomSteps)) to = step[1];
    if (window_.is(EventKind::Accepted, "?Alejar") && step > std::begin(kZoomSteps)) to = step[-1];
    if (to != zoom_) {
      zoom_ = to;
      showPage();
    }
  }

  // A command with no function to run still appears in the menu, but choosing it does nothing
  // here.
  void runCommand() {
    for (const PreviewCommand& c : commands_)
      if (window_.is(EventKind::Accepted, commandName(c.text)) && c.run) c.run();
  }

  // The print dialog, offered with the thread's printer settings; true once the report printed.
  bool print() {
    // Read only: what the user picks in the dialog serves this print and is not stored back in the
    // thread's settings.
    const ReportPrinter& printer = reportPrinter();
    PrintRequest request{pages_.title, printer.device, printer.printFile, printer.copies, window_.model()};
    PrintChoice choice = display()->choosePrinter(request);
    if (!choice.accepted) return false;
    std::string error;
    // An output file takes precedence over the printer, and the number of copies is then not used.
    bool printed = choice.outputFile.empty() ? printReport(pages_, choice.printer, choice.copies, error)
                                             : printReportToFile(pages_, choice.outputFile, error);
    if (!printed) message(error, "Imprimir", Icon::Stop);
    return printed;
  }

  const ReportPages& pages_;
  const std::vector<PreviewCommand>& commands_;
  Window window_;
  // One entry per page, filled by pageText() on demand.
  std::vector<std::optional<std::string>> texts_;
  // Counted from 1; the page lists are indexed with page_ - 1.
  int page_ = 1;
  int zoom_ = kDefaultZoom;
};

}  // namespace

PreviewOutcome showPreview(const ReportPages& pages, const std::vector<PreviewCommand>& commands,
                           const PreviewLook& look) {
  if (!display()) return PreviewOutcome::Closed;
  return Preview(pages, commands, look).run();
}

}  // namespace qt1cv
