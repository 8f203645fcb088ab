// The monthly quote report to PDF at 10 and at 1,000 pages (15 rows on the first page, 16 on each
// other, one quote item and one budget line per row), from the device choice to the page files
// and the whole-report file written, the preview answered at once. Pages per second at 1,000
// pages against 10: the layout and the drawing cost the same per page however long the report.
#include <benchmark/benchmark.h>

#include <string>

#include "module/reports/report_output.h"
#include "module/reports/reports.h"
#include "module_bench_support.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/data/database.h"

namespace qt1cv {
namespace {

long rowsFor(long pages) { return 15 + 16 * (pages - 1); }

void opened(FileManager& f) {
  if (!f.isOpen()) f.open();
}

void fill(long rows) {
  for (FileManager* f : {&Access.CNV, &Access.CNVZ, &Access.PTOM, &Access.VSV}) opened(*f);
  LEERVSV("Rpt:Logo", 0, "Logo de los Reportes", "Alfanumerica", "");
  Transaction tx;
  CNV.clear();
  CNV.CONVENIO = "B001";
  CNV.DESCRIPCION = "Convenio de medida";
  Access.CNV.insert();
  for (long r = 0; r < rows; ++r) {
    std::string code = "OF" + std::to_string(100000 + r);
    CNVZ.clear();
    CNVZ.CONVENIO = "B001";
    CNVZ.TIPOCTZ = "C";
    CNVZ.CODIGOTIPO = code;
    CNVZ.DESCRIPCION = "Servicio de aseo";
    Access.CNVZ.insert();
    PTOM.clear();
    PTOM.PRESUPUESTO = "B001";
    PTOM.CONVENIO = "B001";
    PTOM.CNSPTOM = std::to_string(r);
    PTOM.TP_ITEM = "C";
    PTOM.CODIGO = code;
    PTOM.TP_NOVEDAD = "0";
    PTOM.ANO = "2024";
    PTOM.MES = "0" + std::to_string(1 + r % 9);
    PTOM.VALOR = 1000.0 + static_cast<double>(r);
    Access.PTOM.insert();
  }
  tx.commit();
  for (FileManager* f : {&Access.CNV, &Access.CNVZ, &Access.PTOM, &Access.VSV}) f->close();
}

void BM_MonthlyReportToPdf(benchmark::State& state) {
  const long pages = state.range(0);
  bench::useDatabase("report", 0, rowsFor(pages), fill);
  bench::ui();
  long printed = 0;
  ReportServices services;
  services.chooseDevice = [] { KRF.DESTINO = "Pantalla"; };
  services.preview = [&printed](const ReportPages& p, const std::vector<PreviewCommand>&, bool) {
    printed = static_cast<long>(p.pageFiles.size());
    return PreviewOutcome::Closed;
  };
  ReportServices previous = setReportServices(services);
  GLO.CONVENIO = "B001";
  for (auto _ : state) bench::ui().start([] { RptCNVZ(); }).join();
  setReportServices(previous);
  if (printed != pages) state.SkipWithError(("pages: " + std::to_string(printed)).c_str());
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MonthlyReportToPdf)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
