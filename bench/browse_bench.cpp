// A browse pages through the database by key: opening it and locating a row should cost about
// the same on a table of a million rows as on one of a thousand.
//
//   bench_browse_bench --benchmark_filter=Browse
// compares BM_BrowseOpen/1000 with BM_BrowseOpen/1000000, and the same for the locators.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "runtime/data/database.h"
#include "runtime/data/file_manager.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/display.h"
#include "runtime/ui/framework_services.h"
#include "runtime/ui/window_manager.h"
#include "browse_support.h"

namespace qt1cv {
namespace {

const FileLayout& benchLayout() {
  static const FileLayout layout = LayoutBuilder("BNCH")
                                       .cstring("CODE", 21)
                                       .cstring("NAME", 41)
                                       .key("BNCHCODE", {"CODE"})
                                       .key("BNCHNAME", {"NAME"}, false, true)
                                       .build(62);
  return layout;
}

struct BNCHRecord : Record {
  BNCHRecord() : Record(benchLayout()) {}
  Field CODE{*this, "CODE"};
  Field NAME{*this, "NAME"};
  Key BNCHCODE{*this, "BNCHCODE"};
  Key BNCHNAME{*this, "BNCHNAME"};
};

BNCHRecord BNCH;
FileManager AccessBNCH(BNCH);
RelationManager RelateBNCH(AccessBNCH);

using bench::code;

// A database of `rows` agreements, made once per size: one transaction, one prepared insert.
void useDatabase(long rows) {
  bool fresh = bench::useBenchDatabase("browse-bench", rows);
  Database::registerLayout(benchLayout());
  AccessBNCH.open();
  if (fresh) {
    Connection& c = Database::connection();
    Transaction tx;
    auto insert = c.prepare("INSERT INTO BNCH (CODE, NAME) VALUES (?, ?)");
    for (long i = 0; i < rows; ++i) {
      // Codes in order, names in another order (and with repeats) so that both keys work.
      insert->bind(1, code(i));
      insert->bind(2, "Convenio " + std::to_string((i * 7919) % (rows / 2 + 1)));
      insert->step();
      insert->reset();
    }
    tx.commit();
  }
}

// The agreement browse as a procedure declares it, opened up to its first page.
struct OpenBrowse {
  Window window{"Convenios de Facturacion"};
  WindowManager manager{window, "Qt1cv:BrwBNCH"};
  BrowseClass browse{manager, "?Browse:1", AccessBNCH};

  OpenBrowse() {
    window.addList("?Browse:1", {{"Convenio", "", "@s20", 20, Align::Left}, {"Descripcion", "", "@s30", 30, Align::Left}});
    window.setPageSize("?Browse:1", 15);
    window.addSheet("?CurrentTab");
    window.addTab("?Tab:1", "Por Convenio", "?CurrentTab");
    window.addTab("?Tab:2", "Por Descripcion", "?CurrentTab");
    window.addEntry("?BNCH:CODE", BNCH.CODE, "@s20").in("?Tab:1");
    window.addEntry("?BNCH:NAME", BNCH.NAME, "@s30").in("?Tab:2");
    manager.addFile(RelateBNCH);
    browse.AddSortOrder(BNCH.BNCHNAME);
    browse.AddEntryLocator("?BNCH:NAME");
    browse.AddSortOrder(BNCH.BNCHCODE);
    browse.AddEntryLocator("?BNCH:CODE");
    browse.AddField(BNCH.CODE);
    browse.AddField(BNCH.NAME);
    manager.Init();
    manager.Reset(true);
  }
  ~OpenBrowse() { manager.Kill(); }
};

void BM_BrowseOpen(benchmark::State& state) {
  useDatabase(state.range(0));
  for (auto _ : state) {
    OpenBrowse b;
    benchmark::DoNotOptimize(b.browse.rowCount());
  }
}

void BM_BrowseLocateByCode(benchmark::State& state) {
  long rows = state.range(0);
  useDatabase(rows);
  OpenBrowse b;
  long i = 0;
  for (auto _ : state) {
    b.browse.Locate(code((i++ * 104729) % rows));
    benchmark::DoNotOptimize(b.browse.selectedRow());
  }
}

void BM_BrowseLocateByName(benchmark::State& state) {
  long rows = state.range(0);
  useDatabase(rows);
  OpenBrowse b;
  b.window.setValue("?CurrentTab", 2);
  b.browse.ResetSort(false);
  long i = 0;
  for (auto _ : state) {
    b.browse.Locate("convenio " + std::to_string((i++ * 104729) % (rows / 2)));
    benchmark::DoNotOptimize(b.browse.selectedRow());
  }
}

void BM_BrowsePageDown(benchmark::State& state) {
  useDatabase(state.range(0));
  OpenBrowse b;
  for (auto _ : state)
    bench::scrollList(b.window, b.browse, b.window.listState("?Browse:1").moreBelow ? EventKind::PageDown : EventKind::ScrollTop);
}

BENCHMARK(BM_BrowseOpen)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowseLocateByCode)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowseLocateByName)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowsePageDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
