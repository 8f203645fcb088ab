/*
 * Carries a report from the choice of output device to the preview. runReport opens a progress
 * window whose manager first asks for the device, then prepares the logo, font and text file, and
 * on its first timer tick runs the caller's data pass, which lays bands out into the run. Once the
 * window has closed, the layout is finished into page files, sendPages counts and copies them, and
 * the preview follows. The ReportRun carries the destination, base name and pages between these
 * steps, while the dialogs and mail are reached through a replaceable set of services guarded by a
 * mutex.
 */
#include "module/reports/report_output.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "module/frame/engine_run.h"
#include "module/frame/module.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/page_count.h"
#include "runtime/core/codepage.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/report/pdf.h"
#include "runtime/report/printer.h"
#include "runtime/ui/globals.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/sql_loop.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

// ----- services -----

namespace {

// installedServices returns a reference to shared state, so it may be used only with this lock
// held. Callers get copies and call the services outside the lock, which keeps a waiting dialog
// from blocking other threads.
std::mutex servicesLock;
ReportServices& installedServices() {
  static ReportServices services = defaultReportServices();
  return services;
}

// An empty path, a missing file and a directory all give false.
bool isFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string readWhole(const std::filesystem::path& file, bool& ok) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // A file that did not open has failed without reaching its end, which gives false. An empty file
  // gives true with an empty string, so the caller has to test both.
  ok = static_cast<bool>(in) || in.eof();
  return bytes.str();
}

void tell(const std::string& text) { message(text, "Atencion", Icon::Exclamation); }

}  // namespace

ReportServices reportServices() {
  std::lock_guard lock(servicesLock);
  return installedServices();
}

// The previous set is handed back so that a caller can install it again afterwards.
ReportServices setReportServices(ReportServices services) {
  std::lock_guard lock(servicesLock);
  return std::exchange(installedServices(), std::move(services));
}

// ----- one run -----

ReportRun::ReportRun(const ReportMember& member) : member_(member), layout_(member.paper, member.detail) {}

ReportRun::~ReportRun() = default;

// Only the stored destination is trimmed and upper-cased, so the argument must already be in
// capitals: "METAFILE" can match, "MetaFile" cannot.
bool ReportRun::destinationIs(const std::string& upperCased) const { return upper(clip(destination_)) == upperCased; }

void ReportRun::addTextFileLine(const std::string& line) {
  if (textFile_.isOpen()) textFile_.write(toCodePage(line) + "\r\n");
}

// The report manager: the progress window, whose Init asks for the device before the rights
// check, and whose timer runs the data pass once for each 'Rpt:Logo' row.
class ReportOutput : public WindowManager {
 public:
  // Run, pass and services are held by reference and must outlive the manager; runReport declares
  // its run and services first for this.
  ReportOutput(Window& window, ReportRun& run, const DataPass& pass, const ReportServices& services)
      : WindowManager(window, run.member().procedure), run_(run), pass_(pass), services_(services) {
    setSecurityKeys(run.member().altF11, false);
    setTranslator(moduleTranslator());
    for (RelationManager* f : run.member().files) addFile(*f);
    setControlNames({"?Progress:Cancel"});
    AddItem("?Progress:Cancel", RequestCancelled);
    onOpened([this] { opened(); });
  }
  bool completed() const { return completed_; }
  bool refused() const { return refused_; }
  bool started() const { return started_; }

 protected:
  Level ChooseOutputDevice() override;
  Level TakeWindowEvent() override;

 private:
  void opened();
  void process();

  ReportRun& run_;
  const DataPass& pass_;
  const ReportServices& services_;
  // started_ tells a window closed before its data pass from one that ran it, and refused_ marks a
  // pass that returned false; runReport produces no pages in either case.
  bool started_ = false;
  bool completed_ = false;
  bool refused_ = false;
};

Level ReportOutput::ChooseOutputDevice() {
  // The device dialog receives the procedure name here and can call the report off in two ways: by
  // a cancelled GlobalRequest or by leaving this name blank.
  KRF.PROCESO = procedureName();
  // Date and time are taken once per run, so the common header shows the same moment on every
  // page, however long the layout takes.
  GLO.FECHA = today();
  GLO.HORA = clockTime();
  if (services_.chooseDevice) services_.chooseDevice();
  if (GlobalRequest == RequestCancelled || isBlank(KRF.PROCESO.get())) return Level::Fatal;
  run_.destination_ = KRF.DESTINO.get();
  std::string file = KRF.TMPFILE.clip();
  // With no file name from the dialog a new base name is made, as the text file, page copies and
  // index all derive their names from it.
  run_.base_ = file.empty() ? newReportBase() : std::filesystem::path(file);
  ReportPrinter& printer = reportPrinter();
  // For output to disk the current device name is saved before it is replaced, and the printer is
  // pointed at the run's base file.
  if (clip(run_.destination_) == "Disco") {
    KRF.SAVPRINTER = printer.device;
    printer.device = KRF.GENPRINT.clip();
    printer.printFile = run_.base_.string();
  }
  printer.copies = KRF.NCOPIAS.get();
  return Level::Benign;
}

void ReportOutput::opened() {
  std::string logo = KRF.LOGO.clip();
  run_.logo_ = isFile(logo) ? logo : "";
  run_.layout_.setTranslator(&moduleTranslator());
  // The user's font replaces the layout's only when one was selected; a style of 700 or more
  // counts as bold, so 400 gives the regular face.
  if (KRF.SLCFONT.get())
    run_.layout_.setFont(ReportFont{KRF.TYPEFACE.clip(), static_cast<int>(KRF.FONTSIZE.get()),
                                    KRF.FONTSTYLE.get() >= 700, KRF.FONTCOLOR.get()});
  if (KRF.LANDSCAPE.get()) run_.layout_.setLandscape(true);
  if (run_.destinationIs("ARCHIVO")) {
    std::string error;
    if (!run_.textFile_.create(run_.base_.string() + ".syt", error)) {
      tell("No se pudo crear el archivo " + error);
      // Returning before the timer is set means the data pass never starts, and runReport then
      // reports the run as cancelled.
      SetResponse(RequestCancelled);
      return;
    }
  }
  // The data pass waits for a timer tick, so it runs from the event loop with the progress window
  // already open.
  window().setTimer(10);
}

Level ReportOutput::TakeWindowEvent() {
  if (window().event().kind == EventKind::Timer && !started_) {
    // The flag is set and the timer stopped before the work begins, so a later tick cannot start a
    // second pass.
    started_ = true;
    window().setTimer(0);
    process();
    SetResponse(completed_ ? RequestCompleted : RequestCancelled);
    return Level::Benign;
  }
  return WindowManager::TakeWindowEvent();
}

void ReportOutput::process() {
  EngineRunResumed reading;
  if (!Access.VSV.isOpen()) Access.VSV.open();
  SqlQueryLoop rows(Access.VSV, SqlOnError::B());
  // The rows are only counted, hence the empty body. With none, the pass is not run and the run
  // still completes, without pages; with two, the report is laid out twice into the same layout.
  long found = rows.each(SqlText("SELECT * FROM VSV WHERE UPPER(VSV.IDVARIABLE) = ") + FNSQLFMT(upper("Rpt:Logo")), [] {});
  for (long done = 0; done < found; ++done) {
    if (!pass_(run_)) {
      refused_ = true;
      return;
    }
    // Three rows show 33, 66 and 100 percent; the loop does not run when found is 0, so the
    // division is never by zero.
    int percent = static_cast<int>((done + 1) * 100 / found);
    window().setValue("?Progress:Thermometer", percent);
    window().setText("?Progress:PctText", std::to_string(percent) + "%");
    window().refresh();
  }
  completed_ = true;
}

// ----- the end of the run -----

std::string sendPages(ReportRun& run, bool completed) {
  const auto& files = run.pages_.pageFiles;
  const long n = static_cast<long>(files.size());
  // Pages are counted for every destination, before the test that ends the work for those needing
  // no copies.
  for (long i = 0; i < n; ++i) CONTEOPAGINAS(files[static_cast<std::size_t>(i)].string(), n, i + 1);
  if ((!run.destinationIs("METAFILE") && !run.destinationIs("EMAIL")) || n == 0) return {};
  std::vector<std::string> copies;
  for (const auto& page : files) {
    bool read = false;
    std::string bytes = readWhole(page, read);
    // A skipped page leaves no gap, since numbers follow the copies made: if the second of three
    // pages is empty, the third becomes 002.
    if (!read || bytes.empty()) continue;
    char number[32];
    std::snprintf(number, sizeof number, "%03zu", copies.size() + 1);
    std::string copy = run.base_.string() + number + ".wmf";
    std::string error;
    if (!writePrivateFile(copy, bytes, error)) {
      tell("No se pudo copiar la pagina " + error);
      return {};
    }
    copies.push_back(copy);
  }
  if (copies.empty()) return {};
  // Written after all the copies, so it never lists a page whose copy failed.
  std::string index = run.base_.string() + ".wsy";
  std::string lines = run.member().indexFirstLine + "\r\n";
  for (const auto& c : copies) lines += c + "\r\n";
  std::string error;
  if (!writePrivateFile(index, lines, error)) {
    tell("No se pudo escribir el indice " + error);
    return {};
  }
  if (run.destinationIs("EMAIL") && completed) {
    ReportServices services = reportServices();
    if (services.mail) services.mail(index);
  }
  return index;
}

void runReport(const ReportMember& member, const DataPass& dataPass) {
  // An engine that prints holds its run for the data pass only: the device dialog, the preview
  // and the mail wait on the user outside it.
  UserWait userTime;
  PrinterRestore printerOfThisReport;
  ReportServices services = reportServices();
  ReportRun run(member);
  Window window(member.progressCaption);
  window.addProgress("?Progress:Thermometer", 0, 100);
  window.add(ControlKind::String, "?Progress:UserString", "");
  window.add(ControlKind::String, "?Progress:PctText", "0%");
  window.addButton("?Progress:Cancel", member.cancelText);
  ReportOutput manager(window, run, dataPass, services);
  int response = runProcedure(manager);
  // Nothing is laid out, sent or previewed from here, and the caller sees a cancelled request.
  if (!manager.started() || manager.refused()) {  // ended before its data pass, or a statement refused
    GlobalResponse = RequestCancelled;
    return;
  }
  PageModel model = run.layout().finish();
  if (services.laidOut) services.laidOut(model);
  std::string error;
  // A run without pages writes none, which also makes sendPages return early and skips the
  // preview.
  if (!model.pages.empty() && !writeReportPages(model, newReportBase(), member.title, run.pages_, error)) {
    tell("No se pudo generar el informe " + error);
    GlobalResponse = RequestCancelled;
    return;
  }
  // Copies and mail come before the preview, so they do not wait for the user to close it.
  sendPages(run, manager.completed());
  // The preview prints with this thread's printer, as the device choice left it.
  if (manager.completed() && !run.pages().pageFiles.empty() && services.preview)
    services.preview(run.pages(), run.commands_, member.maximisedPreview);
  if (run.textFile_.isOpen() && !run.textFile_.close()) tell("No se pudo escribir el archivo " + run.base_.string() + ".syt");
  // Set last, so the caller gets the window's response whatever the mail and preview did in
  // between.
  GlobalResponse = response;
}

void exportToSpreadsheet(const SpreadsheetExport& rows) {
  ReportServices services = reportServices();
  if (services.spreadsheet) services.spreadsheet(rows);
}

std::string documentsFolder() {
  // A variable set to an empty string counts as unset. If both are, HOME=/home/ana gives
  // /home/ana/.local/share, and without HOME the path is relative to the current folder.
  for (const char* name : {"XDG_DOCUMENTS_DIR", "XDG_DATA_HOME"})
    if (const char* v = std::getenv(name); v && *v) return v;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share";
}

// ----- the common header -----

Band commonHeaderBand(const ReportRun& run, const CommonHeader& h, int page) {
  ReportFont bold{"DejaVu Sans", 9, true, 0};
  ReportFont plain{"DejaVu Sans", 7, false, 0};
  // The page, date, time and user block is 2000 wide and kept against the right edge: a width of
  // 8521 starts it at 6521.
  int right = h.width - 2000;
  Band b(1000);
  b.image({0, 0, 1200, 700}, run.logo());
  b.text({1300, 0, 6000, 200}, GLO.EMPRESA.clip(), bold);
  b.label({1300, 220, 3000, 170}, "Sistema - Tarvelon", plain);
  b.label({1300, 400, 3000, 170}, h.reference, plain);
  b.text({right, 0, 2000, 170}, pageNumberText("Pagina", static_cast<int>(h.pageLabelBlanks.size()), page), plain);
  b.label({right, 200, 700, 170}, "Fecha :", plain);
  b.text({right + 700, 200, 1300, 170}, trim(Picture::parse("@d6.").formatDate(GLO.FECHA.get())), plain);
  b.label({right, 400, 700, 170}, "Hora :", plain);
  b.text({right + 700, 400, 1300, 170}, trim(Picture::parse("@t4.").formatTime(GLO.HORA.get())), plain);
  b.text({right, 600, 2000, 170}, pictured(h.userPicture, GLO.USUARIO.get()), plain);
  b.label({0, 780, h.width, 220}, h.title, ReportFont{"DejaVu Sans", 11, true, 0}, TextAlign::Center);
  return b;
}

}  // namespace qt1cv
