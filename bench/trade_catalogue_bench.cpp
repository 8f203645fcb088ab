// The trade catalogue lookup on 100,000 trades, each figure against the same page read raw:
//  - BM_HeaderSortedPage: the first page after a header click on the description (ordered by the
//    upper-cased description, then the unique number), against BM_RawSortedPage, the same
//    SELECT ... ORDER BY ... LIMIT run raw;
//  - BM_VisibleTradesPage: the first page by code with 90% of the trades hidden from the user by
//    the row-visibility filter, against BM_RawVisiblePage, a raw NOT EXISTS join for the same page.
// Each pair's ratio (raw time / browse time) should be 0.5 or more.
#include <benchmark/benchmark.h>

#include <string>

#include "browse_support.h"
#include "module/parameters/parameters.h"
#include "platform/calc/row_visibility.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/tables.h"
#include "runtime/data/database.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {
namespace {

constexpr long kTrades = 100000;
constexpr int kPage = 15;

void useCatalogue() {
  bool fresh = bench::useBenchDatabase("trade-catalogue", kTrades);
  registerDataFiles();
  Database::registerLayout(krf::hiddenRowsLayout());
  KRF.GRUPO = "CAJA";
  Access.OFI.open();
  krf::frameworkFiles().hiddenRowsFile.open();
  if (!fresh) return;
  Connection& c = Database::connection();
  Transaction tx;
  auto trade = c.prepare("INSERT INTO OFI (CNSOFI, OFICIO, DESCRIPCION, NRO_PLAZAS) VALUES (?, ?, ?, ?)");
  auto hidden = c.prepare("INSERT INTO KSFV (GRUPO, CLASE, CODIGO) VALUES ('CAJA', ?, ?)");
  for (long i = 0; i < kTrades; ++i) {
    std::string code = bench::code(i);
    trade->bind(1, i + 1);
    trade->bind(2, code);
    trade->bind(3, (i % 3 ? "oficio " : "Oficio ") + std::to_string((i * 7919) % 50000));
    trade->bind(4, i % 40);
    trade->step();
    trade->reset();
    if (i % 10 == 0) continue;  // one trade in ten stays visible
    hidden->bind(1, std::string(kTradeRows));
    hidden->bind(2, code);
    hidden->step();
    hidden->reset();
  }
  tx.commit();
}

// The catalogue's list as the lookup declares it, up to its first page.
struct Catalogue {
  Window window{"Consulta de Oficios"};
  WindowManager manager{window, "QT1CV:SLCOFI"};
  BrowseClass browse{manager, "?Browse:1", Access.OFI};

  explicit Catalogue(bool visibilityFilter) {
    window.addList("?Browse:1", {{"Oficio", "", "@s20", 20}, {"Descripción", "", "@s150", 40}, {"Número", "", "@n4", 4}});
    window.setPageSize("?Browse:1", kPage);
    manager.addFile(Relate.OFI);
    browse.AddSortOrder(OFI.OFILLAVE);
    for (Binding f : {Binding(OFI.OFICIO), Binding(OFI.DESCRIPCION), Binding(OFI.NRO_PLAZAS)}) browse.AddField(f);
    if (visibilityFilter) RowVisibilityFilter(browse, kTradeRows, OFI.OFICIO);
    manager.Init();
  }
  ~Catalogue() { manager.Kill(); }
};

// What a click on "Descripción" hands the browse: the upper-cased description, then the key.
SortSpec byDescription() {
  return {{OFI.DESCRIPCION.index(), false, true}, {OFI.CNSOFI.index(), false, false}};
}

long rawRows(Statement& st) {
  long n = 0;
  while (st.step()) {
    for (int i = 0; i < st.columnCount(); ++i) benchmark::DoNotOptimize(st.column(i));
    ++n;
  }
  st.reset();
  return n;
}

const std::string kColumns = "_rid, CNSOFI, OFICIO, DESCRIPCION, NRO_PLAZAS, OCUPADAS, INDSALARIO, NIVELOF, PORC1, PORC2";

void BM_HeaderSortedPage(benchmark::State& state) {
  useCatalogue();
  Catalogue c(false);
  c.browse.SetOrder(byDescription());
  for (auto _ : state) {
    c.browse.Fill();
    benchmark::DoNotOptimize(c.browse.rowCount());
  }
}

void BM_RawSortedPage(benchmark::State& state) {
  useCatalogue();
  auto st = Database::connection().prepare("SELECT " + kColumns + " FROM OFI ORDER BY UPPER(DESCRIPCION), CNSOFI, _rid LIMIT " +
                                           std::to_string(kPage + 1));
  for (auto _ : state) benchmark::DoNotOptimize(rawRows(*st));
}

void BM_VisibleTradesPage(benchmark::State& state) {
  useCatalogue();
  Catalogue c(true);
  for (auto _ : state) {
    c.browse.Fill();
    benchmark::DoNotOptimize(c.browse.rowCount());
  }
}

void BM_RawVisiblePage(benchmark::State& state) {
  useCatalogue();
  auto st = Database::connection().prepare(
      "SELECT " + kColumns + " FROM OFI WHERE NOT EXISTS (SELECT 1 FROM KSFV WHERE KSFV.GRUPO = 'CAJA' AND KSFV.CLASE = '" +
      std::string(kTradeRows) + "' AND KSFV.CODIGO = OFI.OFICIO) ORDER BY OFICIO LIMIT " + std::to_string(kPage + 1));
  for (auto _ : state) benchmark::DoNotOptimize(rawRows(*st));
}

BENCHMARK(BM_HeaderSortedPage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawSortedPage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_VisibleTradesPage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawVisiblePage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
