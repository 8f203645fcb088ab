/*
 * Binds the report pipeline's device, preview, mail and spreadsheet steps to framework calls. The
 * lambdas capture nothing, so KRF and the translator are read when a step runs, not when the
 * struct is built.
 */
#include "module/frame/module.h"
#include "module/reports/report_output.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/output_calls.h"

namespace qt1cv {

ReportServices defaultReportServices() {
  ReportServices s;
  s.chooseDevice = [] { O_GETDEV(); };
  s.preview = [](const ReportPages& pages, const std::vector<PreviewCommand>& commands, bool maximised) {
    return showPreview(pages, commands, {maximised, &moduleTranslator()});
  };
  s.mail = [](const std::string& index) {
    O_ENVIARMAIL(0, KRF.COMPANIA.get(), "", "", "", index, KRF.PROCESO.clip(), 1, "");
  };
  s.spreadsheet = [](const SpreadsheetExport& e) {
    WINEXPEXCEL(e.columns, e.rows, e.parameters, 0, e.title, 0, 1, e.file);
  };
  return s;
}

}  // namespace qt1cv
