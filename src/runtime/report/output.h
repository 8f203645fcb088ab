// What the preview and the printer take of a report: its page files and the whole report.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qt1cv {

struct ReportPages {
  std::vector<std::filesystem::path> pageFiles;
  std::filesystem::path wholeReport;
  std::string title;
};

enum class PreviewOutcome { Printed, Closed, Cancelled };

PreviewOutcome showPreview(const ReportPages&);
bool printReport(const ReportPages&, const std::string& printer, int copies, std::string& error);

}  // namespace qt1cv
