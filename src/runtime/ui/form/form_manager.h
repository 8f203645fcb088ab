// The update forms of the module. A form declares its window, its primary file and the files it
// reads, its lookups, date buttons, defaults, action text and call numbers; the form manager
// gives it the conventions every update form shares:
//  - rights: a user who holds some rights but not the one its request needs (add for insert,
//    change for change, delete for delete) sees the record in view mode;
//  - a toolbar, and a resizer that keeps the design size as the minimum size;
//  - insert: the record is cleared, then the form's defaults are set;
//  - field history on every entry bound to the record (FieldHistory);
//  - field rules and the audit log, for the forms of form_members.h (FieldSecurity, ChangeLog);
//  - the action text by request (AskActionText);
//  - a procedure called by number (lookups, pickers) cannot leave the form on another record:
//    the form's record, buffer and position, is kept while it runs and put back when it returns,
//    so only what the form then copies from the lookup's result changes;
//  - "Aceptar": the edits are taken; in view mode the form only closes. Otherwise every entry is
//    accepted again in window order (the accept-all pass), so each field's own handling runs
//    again; a handling that puts the focus on a field ends the pass and nothing is saved. Then a
//    required field left blank takes the focus and stops the save; else the record is added,
//    written back or deleted (through the relation manager) together with its audit entries in
//    one transaction, the history copy refreshed, and the form answers completed. A write the
//    file or the audit log refuses is shown by the error manager, nothing is written, and the
//    form stays open;
//  - a change or delete never undoes another user's save: the stored record is read again,
//    locked, inside the save's transaction. When it is no longer the record the form read,
//    nothing is written; the form keeps the fields it changed since then, takes the stored
//    value of every other field, says so and stays open, and the next "Aceptar" saves that.
//    The audit entries' before image is the stored record the save replaces.
//
//   FormManager form(window, "Qt1cv:frmCNV", Relate.CNV);
//   form.addFile(Relate.PLT);
//   form.addCall(3, tpol::BRWPLT);
//   form.addLookup({.entry = "?CNV:POLITICA", .button = "?CallLookup", .field = CNV.POLITICA, .file = Access.PLT,
//                   .key = PLT.PLTLLAVE, .code = PLT.CODIGO, .call = 3});
//   form.addDateButton("?Button7", CNV.FECHA_INI);
//   form.setDefaults([] { CNV.ESTADO = "C"; });
//   runProcedure(form);
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/form/field_history.h"
#include "runtime/ui/form/field_security.h"
#include "runtime/ui/form/lookup_field.h"
#include "runtime/ui/resizer.h"
#include "runtime/ui/toolbar.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

// The text a form keeps by request, and where it shows it.
struct ActionText {
  enum class Where { Nowhere, StatusBar, Caption };
  std::string insert;  // "Adicionando Relaciones"
  std::string change;  // "Cambiando Relaciones"
  Where where = Where::Nowhere;
  int zone = 0;  // status-bar zone
};

// "View Record", the insert or change text, or blank for any other request.
std::string AskActionText(const ActionText& text, int request);

class FormManager : public UpdateForm {
 public:
  FormManager(Window& window, std::string procedureName, RelationManager& primary);
  ~FormManager() override;

  // ----- what the form declares -----
  void addLookup(LookupField lookup);
  void addDateButton(const std::string& button, Field& date);
  // The form's own handling of an accepted control, after its lookup or date button (not when
  // the lookup refused the field).
  void onAccepted(const std::string& control, std::function<void()> handling);
  // The insert defaults, set on the cleared record.
  void setDefaults(std::function<void()> defaults) { defaults_ = std::move(defaults); }
  void setActionText(ActionText text) { actionText_ = std::move(text); }
  // The record the audit log writes, when it is not the form's own (the agreement for the forms
  // of its lines). Kept across called procedures like the form's own.
  void setAuditRecord(Record& record) { audit_ = &record; }
  void noFieldHistory() { history_.reset(); }
  // A control besides the entries and text boxes that takes the field history.
  void addFieldHistory(const std::string& control) {
    if (history_) history_->AddControl(control);
  }
  // Field rules and audit log of a form that form_members.h does not list.
  void setMember(const FormMember& member) { member_ = &member; }
  void setOkControl(const std::string& control);

  // ----- state -----
  FileManager& file() const { return primary_.file(); }
  Record& auditRecord() const { return *audit_; }
  const FormMember* member() const { return member_; }
  bool viewMode() const { return request() == ViewRecord; }
  // True while "Aceptar" accepts the entries again.
  bool acceptingAll() const { return passActive_; }
  std::string actionText() const { return AskActionText(actionText_, request()); }
  const FieldHistory* history() const { return history_ ? &*history_ : nullptr; }
  WindowResizeClass& resizer() { return resizer_; }

  // Puts the focus on a field and so refuses it: an accept-all pass in progress ends.
  void selectField(const std::string& control);

  // ----- the window manager's operations -----
  void Ask() override;
  void PrimeFields() override;
  int Run() override;
  int Run(int number, int request) override;
  Level TakeAccepted() override;
  Level TakeCompleted() override;
  Level TakeWindowEvent() override;
  Level TakeFieldEvent() override;

 protected:
  Level RegisterUpdateFile() override;
  Level OpenFiles() override;
  Level ApplyFieldRules() override;
  // Adds, writes back or deletes the record with its audit entries; false when the file refused
  // (the error is shown, nothing is written).
  virtual bool WriteRecord();

 private:
  class KeptRecords;
  bool WriteInTransaction(std::optional<std::string>& failedFile);
  Level WriteRequest();
  void TakeStoredChanges();
  bool RequestGranted() const;
  void TakeOk();
  void TakeControl(const std::string& control);
  void StartPass();
  void PostPassStep();
  std::string FirstRequiredBlank();

  RelationManager& primary_;
  ToolbarClass toolbar_;
  WindowResizeClass resizer_;
  Record* audit_;
  const FormMember* member_;
  std::optional<ChangeLog> changeLog_;
  // The record as the form read it (a change or delete), and what its write found stored.
  RelationManager::StoredCheck stored_;
  std::optional<FieldHistory> history_;
  std::function<void()> defaults_;
  ActionText actionText_;
  std::string ok_ = "?OK";
  std::vector<LookupField> lookups_;
  std::vector<DatePickerButton> dateButtons_;
  std::vector<std::pair<std::string, std::function<void()>>> handlers_;
  // The accept-all pass.
  std::vector<int> passControls_;
  std::size_t passNext_ = 0;
  bool passActive_ = false;
  bool fieldRefused_ = false;
};

}  // namespace qt1cv
