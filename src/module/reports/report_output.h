// ReportOutput: the one output pipeline of the quote reports. It asks for the output device,
// applies the printing preferences to this report only, runs the report's data pass under its
// progress window, then numbers the pages, copies them and their index (and mails them) as the
// destination asks, and shows the preview from which the user prints.
//
//   ReportMember member{"Qt1cv:RptCNVZ", "Progreso...", "Cancelar", true, true, "#REPORT,...", {&Relate.CNV}};
//   runReport(member, [&](ReportRun& run) { ...lay out into run.layout()... return true; });
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/report/layout.h"
#include "runtime/report/output.h"
#include "runtime/report/private_files.h"

namespace qt1cv {

class RelationManager;

// What a member of the report family has of its own.
struct ReportMember {
  std::string procedure;        // procedure name string
  std::string progressCaption;  // "Progreso...", "Report Progress..."
  std::string cancelText;       // "Cancelar", "Cancel"
  bool altF11 = false;
  bool maximisedPreview = false;
  std::string indexFirstLine;  // line 1 of the page index file
  std::vector<RelationManager*> files;
  PageSize paper;
  PageBox detail;  // the report's detail area
  std::string title;
};

// Rows handed to the framework's spreadsheet export (KRF55:WINEXPEXCEL).
struct ExportColumn {
  short id = 0;
  std::string name;
  short length = 0;
  std::string picture;
};
struct SpreadsheetExport {
  std::vector<ExportColumn> columns;           // QHL
  std::vector<std::vector<std::string>> rows;  // QDAT: one text per column
  std::vector<std::string> parameters;         // the export parameters, one per row
  std::string title;
  std::string file;  // path and name
};

// What the pipeline asks of the framework and the display; tests put their own in.
struct ReportServices {
  std::function<void()> chooseDevice;  // O_GETDEV
  std::function<PreviewOutcome(const ReportPages&, const std::vector<PreviewCommand>&, bool maximised)> preview;
  std::function<void(const std::string& indexFile)> mail;  // O_ENVIARMAIL of the page index
  std::function<void(const SpreadsheetExport&)> spreadsheet;  // KRF55:WINEXPEXCEL
  std::function<void(const PageModel&)> laidOut;  // told the pages of each run once laid out
};
// The framework's device dialog, the display's preview and the framework's mail and export.
ReportServices defaultReportServices();
// A copy of the services in use.
ReportServices reportServices();
// Puts `services` in use and returns those it replaces.
ReportServices setReportServices(ReportServices services);

// One run of a report: its layout, the destination chosen, the "Archivo" text file.
class ReportRun {
 public:
  explicit ReportRun(const ReportMember& member);
  ~ReportRun();
  const ReportMember& member() const { return member_; }
  ReportLayout& layout() { return layout_; }
  // KRF:DESTINO as chosen for this run, and the base name of its output files.
  const std::string& destination() const { return destination_; }
  const std::filesystem::path& baseName() const { return base_; }
  bool destinationIs(const std::string& upperCased) const;
  // The logo file of the headers: KRF:LOGO when such a file exists, else blank (the embedded one).
  const std::string& logo() const { return logo_; }
  // One line into the "Archivo" text file (nothing when the destination is another).
  void addTextFileLine(const std::string& line);
  // Commands the preview offers for this run.
  void addPreviewCommand(PreviewCommand command) { commands_.push_back(std::move(command)); }
  std::size_t commandsOffered() const { return commands_.size(); }
  // The pages of the run, once the data pass has ended (the pipeline sets them).
  const ReportPages& pages() const { return pages_; }
  void setPages(ReportPages pages) { pages_ = std::move(pages); }
  void setDestination(std::string destination, std::filesystem::path base) {
    destination_ = std::move(destination);
    base_ = std::move(base);
  }

 private:
  friend class ReportOutput;
  friend std::string sendPages(ReportRun& run, bool completed);
  friend void runReport(const ReportMember& member, const std::function<bool(ReportRun&)>& dataPass);
  const ReportMember& member_;
  ReportLayout layout_;
  std::string destination_;
  std::filesystem::path base_;
  std::string logo_;
  PrivateFile textFile_;
  std::vector<PreviewCommand> commands_;
  ReportPages pages_;
};

// The data pass: lays the report out into run.layout(); false ends the run unprinted (a statement
// the database refused).
using DataPass = std::function<bool(ReportRun& run)>;

// Runs `member` through the pipeline and leaves the window's response in GlobalResponse.
void runReport(const ReportMember& member, const DataPass& dataPass);

// The end of a run, once its pages exist: each page counted, then, for "MetaFile" and "Email",
// the non-empty pages copied to the base name with their number (001, 002, ... widening past 999)
// and listed in the index file; "Email" mails the index only when the run completed. Returns the
// index file, blank when none was written.
std::string sendPages(ReportRun& run, bool completed);

// The rows to the spreadsheet export.
void exportToSpreadsheet(const SpreadsheetExport& rows);

// The folder of the user's documents (XDG), else the user's data folder.
std::string documentsFolder();

// The header shared by the monthly report and the breakdown.
struct CommonHeader {
  std::string reference;       // "Ref. Qt1cv:RptCNVZ"
  std::string pageLabelBlanks; // the blanks of the page-number picture
  std::string userPicture;     // "@s8"
  std::string title;
  int width = 0;
};
Band commonHeaderBand(const ReportRun& run, const CommonHeader& header, int page);

}  // namespace qt1cv
