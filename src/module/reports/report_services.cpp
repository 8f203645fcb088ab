#include "module/reports/report_output.h"

namespace qt1cv {

// Without the framework's device dialog and the display's preview the reports run to their
// files: the destination is what KRF:DESTINO holds, the preview closes at once.
ReportServices defaultReportServices() {
  ReportServices s;
  s.chooseDevice = [] {};
  s.preview = [](const ReportPages&, const std::vector<PreviewCommand>&, bool) { return PreviewOutcome::Closed; };
  s.print = [](const ReportPages&, const std::string&, int, std::string& error) {
    error = "no hay impresora";
    return false;
  };
  s.mail = [](const std::string&) {};
  return s;
}

}  // namespace qt1cv
