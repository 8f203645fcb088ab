// Shared by the window tests: a framework with scripted answers that records what it was asked,
// two small data files (agreements and their periods) and the test procedures built on the
// runtime's classes the way the module builds its own.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/data/database.h"
#include "runtime/data/file_manager.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/framework_services.h"
#include "runtime/ui/security.h"
#include "runtime/ui/test_display.h"
#include "runtime/ui/window_manager.h"
#include "support/db_fixture.h"

namespace qt1cv::uitest {

class FakeFramework : public FrameworkServices {
 public:
  // Scripting (before the procedure runs).
  void deny(const std::string& procedure) { set(procedure, {false, {}}); }
  void grant(const std::string& procedure, RightsFlags flags) { set(procedure, {true, flags}); }
  void rule(const std::string& procedure, const std::string& control, const std::string& rule);
  void setVersion(const std::string& v) { std::lock_guard l(m_); version_ = v; }

  // What was asked.
  struct Info {
    std::string underscored, module, procedure;
    bool operator==(const Info&) const = default;
  };
  std::vector<std::string> currentProcedures() const { std::lock_guard l(m_); return current_; }
  std::vector<std::string> verified() const { std::lock_guard l(m_); return verified_; }
  std::vector<Info> infos() const { std::lock_guard l(m_); return infos_; }
  std::vector<std::pair<std::vector<std::string>, std::vector<FieldRuleEntry>>> definitions() const {
    std::lock_guard l(m_);
    return definitions_;
  }

  void setCurrentProcedure(const std::string& name) override;
  RightsAnswer verifyRights(const std::string& procedure) override;
  std::string controlRuleSwitch(const std::string& procedure) override;
  std::string controlRule(const std::string& procedure, const std::string& control) override;
  void procedureInfo(const std::string& underscored, const std::string& module, const std::string& procedure) override;
  void defineSecurity(const std::vector<std::string>& names, const std::vector<FieldRuleEntry>& rules) override;
  std::string versionText() override { std::lock_guard l(m_); return version_; }
  std::string userGroup() override { return "ADM"; }
  std::string fileSettings(const std::string&) override { return {}; }
  std::string fieldRule(const std::string&, const std::string&, const std::string&) override { return {}; }
  bool makeLog(const std::string&, const std::string&, const std::vector<unsigned char>&, int, long, long) override {
    return true;
  }
  long pickDate(long date) override { return date; }

 private:
  void set(const std::string& procedure, RightsAnswer a) { std::lock_guard l(m_); rights_[procedure] = a; }
  mutable std::mutex m_;
  std::map<std::string, RightsAnswer> rights_;
  std::map<std::pair<std::string, std::string>, std::string> rules_;
  std::string version_ = "7.2  ";
  std::vector<std::string> current_, verified_;
  std::vector<Info> infos_;
  std::vector<std::pair<std::vector<std::string>, std::vector<FieldRuleEntry>>> definitions_;
};

constexpr RightsFlags kAllRights{true, true, true, false};

// ----- data files -----

const FileLayout& agrLayout();
const FileLayout& perLayout();

struct AGRRecord : Record {
  AGRRecord() : Record(agrLayout()) {}
  Field CODE{*this, "CODE"};
  Field NAME{*this, "NAME"};
  Field STATE{*this, "STATE"};
  Key AGRCODE{*this, "AGRCODE"};
  Key AGRNAME{*this, "AGRNAME"};
  Key AGRSTATE{*this, "AGRSTATE"};
};

struct PERRecord : Record {
  PERRecord() : Record(perLayout()) {}
  Field AGR{*this, "AGR"};
  Field YEAR{*this, "YEAR"};
  Field NOTE{*this, "NOTE"};
  Key PERKEY{*this, "PERKEY"};
};

// Per thread, as the data module declares its files.
extern thread_local AGRRecord AGR;
extern thread_local FileManager AccessAGR;
extern thread_local RelationManager RelateAGR;
extern thread_local PERRecord PER;
extern thread_local FileManager AccessPER;
extern thread_local RelationManager RelatePER;

void addAgreement(const std::string& code, const std::string& name, const std::string& state = "C");
void addPeriod(const std::string& agreement, long year, const std::string& note = {});

// ----- the fixture -----

class UiTest : public DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  FakeFramework fw;
};

// ----- test procedures -----

// Browse "Convenios de Facturacion" (Qt1cv:BrwAGR) over AGR: tabs "Por Codigo" (order AGRCODE,
// entry locator ?AGR:CODE) and "Por Nombre" (AGRNAME, entry locator ?AGR:NAME); select, update
// buttons calling frmAGR as procedure 1, and "?Button7" calling WinAGR. Page of 5 rows.
void BrwAGR();
// Update form "Registro de Convenio" (Qt1cv:frmAGR): entries ?AGR:CODE, ?AGR:NAME, ?AGR:STATE;
// a lookup button ?CallLookup calling BrwAGR as procedure 1; status zone 0 shows the request.
void frmAGR();
// Hub "Datos del Convenio" (Qt1cv:WinAGR): shows AGR:CODE in ?AGR:CODE.
void WinAGR();
// Browse "Periodos" (Qt1cv:BrwPER) of the periods of the agreement in AGR (range), with the
// agreement's name looked up from AGR for each row; a step locator on the year.
void BrwPER();
// Window "Buscar Convenio" (Qt1cv:WinLookup): entry ?Code bound to `code`; "?Lookup" looks the
// code up through BrwAGR (procedure 1). Leaves what it saw in `code`.
void WinLookup(std::string& code);

}  // namespace qt1cv::uitest
