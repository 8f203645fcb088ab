#include "module/reports/report_output.h"

namespace qt1cv {

// The device dialog and the mail and export calls come with the framework; until they are in,
// the destination is what KRF:DESTINO holds and nothing is mailed or exported.
ReportServices defaultReportServices() {
  ReportServices s;
  s.chooseDevice = [] {};
  s.preview = [](const ReportPages& pages, const std::vector<PreviewCommand>& commands, bool) {
    return showPreview(pages, commands);
  };
  s.mail = [](const std::string&) {};
  s.spreadsheet = [](const SpreadsheetExport&) {};
  return s;
}

}  // namespace qt1cv
