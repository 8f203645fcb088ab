// The form families' tests: a framework that also scripts file settings, field rules and the
// date picker and records the audit entries, a record of more than 1500 bytes (UIFRM) and the
// test forms built on FormManager the way the module builds its own.
#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/ui/form/form_manager.h"
#include "runtime/ui/ui_fixture.h"

namespace qt1cv::formtest {

using uitest::AGR;
using uitest::AccessAGR;
using uitest::RelateAGR;
using uitest::addAgreement;

class FormFramework : public uitest::FakeFramework {
 public:
  struct LogEntry {
    std::string key, fileTag;
    std::vector<unsigned char> image;
    int action = 0;
  };
  // Scripting.
  void settings(const std::string& fileTag, const std::string& s) { std::lock_guard l(m_); settings_[fileTag] = s; }
  void fieldRuleFor(const std::string& fileTag, const std::string& control, const std::string& group,
                    const std::string& rule) {
    std::lock_guard l(m_);
    fieldRules_[{fileTag, control, group}] = rule;
  }
  void setGroup(const std::string& g) { std::lock_guard l(m_); group_ = g; }
  void answerDates(long day) { std::lock_guard l(m_); dateAnswer_ = day; }
  // The audit log refuses every entry, as a log file that cannot be written would.
  void refuseLogs() { std::lock_guard l(m_); refuseLogs_ = true; }
  // What was asked and written.
  std::vector<LogEntry> logs() const { std::lock_guard l(m_); return logs_; }
  std::vector<long> datesAsked() const { std::lock_guard l(m_); return datesAsked_; }

  std::string userGroup() override { std::lock_guard l(m_); return group_; }
  std::string fileSettings(const std::string& fileTag) override;
  std::string fieldRule(const std::string& fileTag, const std::string& control, const std::string& group) override;
  bool makeLog(const std::string& key, const std::string& fileTag, const std::vector<unsigned char>& image, int action,
               long date, long time) override;
  long pickDate(long date) override;

 private:
  mutable std::mutex m_;
  std::map<std::string, std::string> settings_;
  std::map<std::tuple<std::string, std::string, std::string>, std::string> fieldRules_;
  std::string group_ = "GRP1";
  long dateAnswer_ = 0;
  bool refuseLogs_ = false;
  std::vector<LogEntry> logs_;
  std::vector<long> datesAsked_;
};

// UIFRM: a record of 2084 bytes: CODE CSTRING(21), AGR CSTRING(31), START DATE, AMOUNT REAL,
// NOTE CSTRING(2020). Key FRMCODE on CODE.
const FileLayout& frmLayout();
struct FRMRecord : Record {
  FRMRecord() : Record(frmLayout()) {}
  Field CODE{*this, "CODE"};
  Field AGR{*this, "AGR"};
  Field START{*this, "START"};
  Field AMOUNT{*this, "AMOUNT"};
  Field NOTE{*this, "NOTE"};
  Key FRMCODE{*this, "FRMCODE"};
};
extern thread_local FRMRecord FRM;
extern thread_local FileManager AccessFRM;
extern thread_local RelationManager RelateFRM;

void addRecord(const std::string& code, const std::string& agreement, double amount = 0, const std::string& note = {});
// The stored record of a code, read on the calling thread; false when there is none.
bool readRecord(const std::string& code);

// Member entries of the test forms.
const FormMember& frmMember();  // "Qt1cv:frmFRM", tag "FRM", logs UIFRM
const FormMember& agrMember();  // "Qt1cv:frmAGRLog", tag "AGR", logs UIAGR (64 bytes)

// "Registro de Prueba" (Qt1cv:frmFRM) over FRM: tab "General" with ?FRM:CODE, ?FRM:AGR (checked
// against AGR, "..." ?CallLookup, both procedure 1 = BrwAGR; ?CallLookup:2 looks up through
// procedure 2 = PickOther), ?FRM:START with the date button ?Button7, ?FRM:AMOUNT; tab "Notas"
// with ?FRM:NOTE. Insert defaults AMOUNT 100 and NOTE "nueva". Action texts "Adicionando Prueba"
// and "Cambiando Prueba" in status zone 0. Every lookup first sets `lookupKind()` to "Agreement".
void frmFRM();
// "Elegir Otro" (Qt1cv:PickOther): entry ?Other; "?Pick" reads the FRM record of that code into
// the FRM buffer (as a nested form's check would), then chooses agreement "A2" and completes.
void PickOther();
// "Registro Corto" (Qt1cv:frmAGRLog) over AGR with field rules and audit log of tag "AGR".
void frmAGRLog();
// The kind that the lookups of frmFRM set, as the policy kind of the module's forms.
std::string lookupKind();
void setLookupKind(const std::string& kind);

class FormTest : public uitest::UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs frmFRM with `request` on the record of `code` (blank: none) on a thread of its own;
  // its answer goes to `response`.
  TestDisplay::Run openForm(int request, const std::string& code = {});
  // Closes the lookup, or chooses a row of it, and waits until the form has taken the answer.
  void closeLookup(const std::string& lookup, const std::string& form);
  void choose(const std::string& lookup, int row, const std::string& form);
  FormFramework ffw;
  TestDisplay ui;
  std::atomic<int> response{0};
};

}  // namespace qt1cv::formtest
