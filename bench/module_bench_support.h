// What the benchmarks of the module's windows share: a database of a given size per driver, made
// once per process and signed on to; a test display that answers as the user; and a window
// opened again and again on one procedure thread.
#pragma once
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "platform/datamodule/files.h"
#include "platform/framework/krf.h"
#include "runtime/core/date.h"
#include "runtime/data/database.h"
#include "runtime/ui/test_display.h"
#include "support/pg_cluster.h"

namespace qt1cv::bench {

// `count` monthly billing periods of `agreement` ("01" of each month from January 2024), each
// from the month's first day to its last.
inline void addMonthlyPeriods(const std::string& agreement, int count) {
  for (int p = 0; p < count; ++p) {
    CPV.clear();
    CPV.CONVENIO = agreement;
    CPV.ANO = std::to_string(2024 + p / 12);
    CPV.MES = (p % 12 < 9 ? "0" : "") + std::to_string(p % 12 + 1);
    CPV.PERIODO = "01";
    CPV.F_INI = makeDate(p % 12 + 1, 1, 2024 + p / 12);
    CPV.F_FIN = makeDate(p % 12 + 2, 0, 2024 + p / 12);
    Access.CPV.insert();
  }
}

// The database `name` of `rows` rows on driver `db` (0 SQLite, 1 PostgreSQL): made and filled by
// `fill` the first time, then only configured and signed on to again.
inline void useDatabase(const std::string& name, int db, long rows, const std::function<void(long)>& fill) {
  static std::map<std::tuple<std::string, int, long>, DatabaseConfig> made;
  auto key = std::tuple{name, db, rows};
  auto it = made.find(key);
  bool fresh = it == made.end();
  DatabaseConfig config;
  if (!fresh) {
    config = it->second;
  } else if (db == 0) {
    auto path = std::filesystem::temp_directory_path() /
                ("qt1cv-" + name + "-bench-" + std::to_string(rows) + ".sqlite");
    std::filesystem::remove(path);
    config = {DatabaseConfig::Kind::SQLite, path.string()};
  } else {
    config = {DatabaseConfig::Kind::PostgreSQL, PgCluster::shared().freshDatabase()};
  }
  Database::configure(config);
  krf::SignOn s = krf::signOn();
  if (!s.accepted) throw std::runtime_error(s.message);
  krf::installFrameworkServices();
  if (fresh) {
    fill(rows);
    made[key] = config;
  }
}

inline TestDisplay& ui() {
  static TestDisplay display(std::chrono::seconds(120));
  return display;
}

// The window of `procedure` opened again and again on one procedure thread: each reopening
// closes the window shown and waits for the next one to show its first page.
class RepeatedWindow {
 public:
  RepeatedWindow(std::function<void()> procedure, std::string caption)
      : caption_(std::move(caption)),
        stop_(std::make_shared<std::atomic<bool>>(false)),
        run_(ui().start([stop = stop_, procedure = std::move(procedure)] {
          while (!*stop) procedure();
        })),
        window_(ui().waitWindow(caption_)) {}
  ~RepeatedWindow() {
    *stop_ = true;
    window_.press("?Close");
    run_.join();
  }
  RepeatedWindow(const RepeatedWindow&) = delete;
  RepeatedWindow& operator=(const RepeatedWindow&) = delete;
  void reopen() {
    window_.press("?Close");
    window_ = ui().waitWindow(caption_);
  }
  WindowDriver& window() { return window_; }

 private:
  std::string caption_;
  std::shared_ptr<std::atomic<bool>> stop_;
  TestDisplay::Run run_;
  WindowDriver window_;
};

}  // namespace qt1cv::bench
