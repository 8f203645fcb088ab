// What the browse benchmarks share: a display nobody watches, a framework that grants every
// right, and a page-down as the user sends it.
#pragma once
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runtime/data/database.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/display.h"
#include "runtime/ui/framework_services.h"

namespace qt1cv::bench {

// Nobody watches: windows open and close without being drawn.
struct NoDisplay : Display {
  void windowOpened(const WindowRef&) override {}
  void windowChanged(const WindowRef&) override {}
  void windowClosed(const WindowRef&) override {}
  int messageBox(const MessageRequest& r) override { return r.defaultButton; }
  long pickDate(long day, const WindowRef&) override { return day; }
};

struct GrantAll : FrameworkServices {
  void setCurrentProcedure(const std::string&) override {}
  RightsAnswer verifyRights(const std::string&) override { return {true, {true, true, true, false}}; }
  std::string controlRuleSwitch(const std::string&) override { return "0"; }
  std::string controlRule(const std::string&, const std::string&) override { return "  "; }
  void procedureInfo(const std::string&, const std::string&, const std::string&) override {}
  void defineSecurity(const std::vector<std::string>&, const std::vector<FieldRuleEntry>&) override {}
  std::string versionText() override { return "bench"; }
  std::string userGroup() override { return {}; }
  std::string fileSettings(const std::string&) override { return {}; }
  std::string fieldRule(const std::string&, const std::string&, const std::string&) override { return {}; }
  bool makeLog(const std::string&, const std::string&, const std::vector<unsigned char>&, int, long, long) override {
    return true;
  }
  long pickDate(long d) override { return d; }
};

// Installs both for the process.
inline void installHeadless() {
  static NoDisplay display;
  static GrantAll framework;
  setDisplay(&display);
  setFramework(&framework);
}

// Codes in key order: K0000000, K0000001, ...
inline std::string code(long i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "K%07ld", i);
  return buf;
}

// The SQLite file "qt1cv-<name>-<rows>.sqlite" as the process's database, headless. True the
// first time in the process, when the file was made empty and must be filled.
inline bool useBenchDatabase(const std::string& name, long rows) {
  installHeadless();
  auto path = std::filesystem::temp_directory_path() / ("qt1cv-" + name + "-" + std::to_string(rows) + ".sqlite");
  static std::map<std::string, bool> made;
  bool fresh = !made[path.string()];
  if (fresh) std::filesystem::remove(path);
  made[path.string()] = true;
  Database::configure({DatabaseConfig::Kind::SQLite, path.string()});
  return fresh;
}

// A scroll event of `kind` on the list, taken as the window's accept loop takes it.
inline void scrollList(Window& window, BrowseClass& browse, EventKind kind) {
  Event page;
  page.field = window.id(browse.list());
  page.kind = kind;
  window.post(page);
  while (window.accept() && window.event().kind != page.kind) {
  }
  browse.TakeEvent();
}

}  // namespace qt1cv::bench
