// A browse under an SQL condition that 1% of the rows meet: the database applies it while paging,
// so opening the list and paging it should cost about the same on a million rows as on a
// thousand (within 1.5 times).
//
//   bench_browse_condition_bench
// compares BM_ConditionOpenAndPage/<kind>/1000 with .../1000000, for a condition on a column of
// the file that a key indexes (the database finds the page by index) and for an EXISTS over
// another file linked on the list's key, which has a key led by the condition's column and
// ending with the link: the database walks that key and reads each row shown by the list's key.
// BM_ExistsGrowthVersusPlain sets that growth beside the growth of the same pages asked of
// sqlite3 as plain statements, in turns in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runtime/data/database.h"
#include "runtime/data/file_manager.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/display.h"
#include "runtime/ui/framework_services.h"
#include "runtime/ui/window_manager.h"
#include "browse_support.h"
#include "raw_baseline.h"

namespace qt1cv {
namespace {

const FileLayout& mainLayout() {
  static const FileLayout layout = LayoutBuilder("BNCC")
                                       .cstring("CODE", 21)
                                       .cstring("NAME", 41)
                                       .cstring("STATE", 2)
                                       .key("BNCCCODE", {"CODE"})
                                       .key("BNCCSTATE", {"STATE", "CODE"})
                                       .build(64);
  return layout;
}

const FileLayout& otherLayout() {
  static const FileLayout layout = LayoutBuilder("BNCX")
                                       .cstring("CODE", 21)
                                       .cstring("LEVEL", 11)
                                       .key("BNCXCODE", {"CODE", "LEVEL"})
                                       .key("BNCXLEVEL", {"LEVEL", "CODE"})
                                       .build(32);
  return layout;
}

struct BNCCRecord : Record {
  BNCCRecord() : Record(mainLayout()) {}
  Field CODE{*this, "CODE"};
  Field NAME{*this, "NAME"};
  Field STATE{*this, "STATE"};
  Key BNCCCODE{*this, "BNCCCODE"};
};

struct BNCXRecord : Record {
  BNCXRecord() : Record(otherLayout()) {}
  Field CODE{*this, "CODE"};
  Field LEVEL{*this, "LEVEL"};
};

BNCCRecord BNCC;
FileManager AccessBNCC(BNCC);
RelationManager RelateBNCC(AccessBNCC);
BNCXRecord BNCX;

using bench::code;

// `rows` rows, of which every hundredth (spread over the whole key range) is in state "A" and
// has a row of level "CCOSTO" in the other file; every row has a row of another level there.
void useDatabase(long rows) {
  bool fresh = bench::useBenchDatabase("condition-bench", rows);
  Database::registerLayout(mainLayout());
  Database::registerLayout(otherLayout());
  AccessBNCC.open();
  if (fresh) {
    Database::ensureSchema(otherLayout());
    Connection& c = Database::connection();
    Transaction tx;
    auto main = c.prepare("INSERT INTO BNCC (CODE, NAME, STATE) VALUES (?, ?, ?)");
    auto other = c.prepare("INSERT INTO BNCX (CODE, LEVEL) VALUES (?, ?)");
    for (long i = 0; i < rows; ++i) {
      bool qualifies = i % 100 == 37;
      main->bind(1, code(i));
      main->bind(2, "Convenio " + std::to_string(i));
      main->bind(3, std::string(qualifies ? "A" : "C"));
      main->step();
      main->reset();
      for (const char* level : {"OTRO", "CCOSTO"}) {
        if (std::string(level) == "CCOSTO" && !qualifies) continue;
        other->bind(1, code(i));
        other->bind(2, std::string(level));
        other->step();
        other->reset();
      }
    }
    tx.commit();
  }
}

enum class Kind { Column, Exists };

SqlText conditionOf(Kind kind) {
  if (kind == Kind::Column) return SqlText("STATE = ") + SqlText::literal("A");
  return sqlExists({FieldLink(BNCX.CODE, BNCC.CODE)}, SqlText("BNCX.LEVEL = ") + SqlText::literal("CCOSTO"));
}

// A browse of 10 rows a page (the qualifying rows of 1,000) under the condition: opened up to its first page, then paged down.
struct ConditionedBrowse {
  Window window{"Convenios de Facturacion"};
  WindowManager manager{window, "Qt1cv:BrwBNCC"};
  BrowseClass browse{manager, "?Browse:1", AccessBNCC};

  explicit ConditionedBrowse(Kind kind) {
    window.addList("?Browse:1", {{"Convenio", "", "@s20", 20, Align::Left}, {"Descripcion", "", "@s30", 30, Align::Left}});
    window.setPageSize("?Browse:1", 10);
    manager.addFile(RelateBNCC);
    browse.AddSortOrder(BNCC.BNCCCODE);
    browse.AddField(BNCC.CODE);
    browse.AddField(BNCC.NAME);
    browse.SetSqlFilter(conditionOf(kind));
    manager.Init();
    manager.Reset(true);
  }
  ~ConditionedBrowse() { manager.Kill(); }

  void pageDown() { bench::scrollList(window, browse, EventKind::PageDown); }
};

void BM_ConditionOpenAndPage(benchmark::State& state, Kind kind) {
  useDatabase(state.range(0));
  for (auto _ : state) {
    ConditionedBrowse b(kind);
    b.pageDown();
    benchmark::DoNotOptimize(b.browse.rowCount());
  }
}

// The same two pages asked of sqlite3 as plain statements that walk the other file's key led by
// the condition's column, as a developer would write them by hand: the first page in key order,
// then the next one after its last row.
class PlainExistsPages {
 public:
  explicit PlainExistsPages(const std::string& file) : db_(bench::openRawSqlite(file)) {
    const char* walk =
        "SELECT BNCC._rid, BNCC.CODE, BNCC.NAME, BNCC.STATE FROM BNCX JOIN BNCC ON BNCC.CODE = BNCX.CODE "
        "WHERE BNCX.LEVEL = 'CCOSTO'";
    first_ = bench::rawPrepare(db_, std::string(walk) + " ORDER BY BNCX.CODE LIMIT 32");
    next_ = bench::rawPrepare(db_, std::string(walk) + " AND BNCX.CODE > ? ORDER BY BNCX.CODE LIMIT 32");
  }
  ~PlainExistsPages() {
    sqlite3_finalize(first_);
    sqlite3_finalize(next_);
    sqlite3_close(db_);
  }
  void openAndPage() {
    std::string last = page(first_);
    sqlite3_bind_text(next_, 1, last.data(), static_cast<int>(last.size()), SQLITE_STATIC);
    page(next_);
  }

 private:
  std::string page(sqlite3_stmt* st) {
    std::string last;
    while (sqlite3_step(st) == SQLITE_ROW) last = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_reset(st);
    return last;
  }
  sqlite3* db_;
  sqlite3_stmt* first_;
  sqlite3_stmt* next_;
};

std::string fileOf(long rows) {
  return (std::filesystem::temp_directory_path() / ("qt1cv-condition-bench-" + std::to_string(rows) + ".sqlite")).string();
}

// The median seconds of `n` runs of `body`.
template <typename Body>
double medianOf(int n, Body body) {
  std::vector<double> times;
  for (int i = 0; i < n; ++i) times.push_back(bench::timed(body));
  return bench::spreadOf(times).median;
}

// How much slower a browse under the EXISTS opens and pages on 1,000,000 rows than on 1,000,
// against the same for the plain statements: in turns, each figure the median of 30 opens.
void BM_ExistsGrowthVersusPlain(benchmark::State& state) {
  const long small = 1000, large = 1000000;
  for (long rows : {small, large}) useDatabase(rows);
  PlainExistsPages plainSmall(fileOf(small)), plainLarge(fileOf(large));
  auto module = [&](long rows) {
    useDatabase(rows);
    return medianOf(30, [] {
      ConditionedBrowse b(Kind::Exists);
      b.pageDown();
      benchmark::DoNotOptimize(b.browse.rowCount());
    });
  };
  auto plain = [&](PlainExistsPages& p) { return medianOf(30, [&] { p.openAndPage(); }); };
  for (auto _ : state) {
    double load = bench::loadNow();
    std::vector<double> moduleGrowth, plainGrowth, moduleSmall, moduleLarge, plainSmallTimes, plainLargeTimes;
    for (int i = 0; i < bench::repetitions(); ++i) {
      double ms, ml, ps, pl;
      if (i % 2 == 0) ms = module(small), ml = module(large), ps = plain(plainSmall), pl = plain(plainLarge);
      else pl = plain(plainLarge), ps = plain(plainSmall), ml = module(large), ms = module(small);
      moduleGrowth.push_back(ml / ms);
      plainGrowth.push_back(pl / ps);
      moduleSmall.push_back(ms);
      moduleLarge.push_back(ml);
      plainSmallTimes.push_back(ps);
      plainLargeTimes.push_back(pl);
      state.SetIterationTime(ms + ml + ps + pl);
    }
    bench::Spread m = bench::spreadOf(moduleGrowth), p = bench::spreadOf(plainGrowth);
    state.counters["growth"] = m.median;
    state.counters["growth_min"] = m.min;
    state.counters["growth_max"] = m.max;
    state.counters["plain_growth"] = p.median;
    state.counters["plain_growth_min"] = p.min;
    state.counters["plain_growth_max"] = p.max;
    state.counters["module_1k_us"] = bench::spreadOf(moduleSmall).median * 1e6;
    state.counters["module_1M_us"] = bench::spreadOf(moduleLarge).median * 1e6;
    state.counters["plain_1k_us"] = bench::spreadOf(plainSmallTimes).median * 1e6;
    state.counters["plain_1M_us"] = bench::spreadOf(plainLargeTimes).median * 1e6;
    state.counters["load"] = load;
  }
}

BENCHMARK_CAPTURE(BM_ConditionOpenAndPage, column, Kind::Column)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ConditionOpenAndPage, exists, Kind::Exists)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExistsGrowthVersusPlain)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qt1cv

BENCHMARK_MAIN();
