/*
 * Runs a window's procedure from its request to its answer: Run() prepares everything in Init(),
 * handles events in Ask() and cleans up in Kill(), also after a ProcedureAbort. An event goes to
 * the components first, then by its field to the window's or a control's handler; a level of Fatal
 * ends the loop. Procedures talk through GlobalRequest, set before a call and read in Init(), and
 * GlobalResponse, read after it. Files, components and browses are kept as pointers, so they have
 * to outlive their use here. UpdateForm adds the filling of new records, and the functions at the
 * end connect lookups and update buttons to their caller.
 */
#include "runtime/ui/window_manager.h"

#include <algorithm>

#include "runtime/core/text.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/display.h"
#include "runtime/ui/resizer.h"
#include "runtime/ui/security.h"
#include "runtime/ui/toolbar.h"
#include "runtime/ui/translator.h"

namespace qt1cv {

WindowManager::WindowManager(Window& window, std::string procedureName)
    : window_(window), procedure_(std::move(procedureName)), errors_(&defaultErrorManager()) {}

WindowManager::~WindowManager() = default;

// ----- declarations -----

void WindowManager::setFrame() {
  // Leaves altF11_ as it is. setSecurityKeys() sets altF12_ too, so the later of the two calls
  // decides.
  rightsCheck_ = false;
  controlRules_ = false;
  altF12_ = false;
}

void WindowManager::setSecurityKeys(bool altF11, bool altF12) {
  altF11_ = altF11;
  altF12_ = altF12;
}

// The order of adding counts: files open in this order and close in reverse, and components see
// events in theirs.
void WindowManager::addFile(RelationManager& file) { files_.push_back(&file); }
void WindowManager::addComponent(WindowComponent& component) { components_.push_back(&component); }

void WindowManager::addBrowse(BrowseClass& browse) {
  // Kept in both lists: browses_ for the special steps of Init(), components_ for events, resets
  // and Kill().
  browses_.push_back(&browse);
  addComponent(browse);
}

void WindowManager::setControlNames(std::vector<std::string> names) { controlNames_ = std::move(names); }
void WindowManager::AddItem(const std::string& control, int response) { items_.emplace_back(control, response); }
// A number declared twice keeps the last procedure, whereas a button declared twice below runs
// both.
void WindowManager::addCall(int number, std::function<void()> procedure) { calls_[number] = std::move(procedure); }

void WindowManager::addButtonCall(const std::string& button, std::function<void()> procedure) {
  buttonCalls_.emplace_back(button, std::move(procedure));
}

void WindowManager::setToolbar(ToolbarClass& toolbar) { toolbar_ = &toolbar; }
void WindowManager::setTranslator(const TranslatorClass& translator) { translator_ = &translator; }
void WindowManager::setResizer(WindowResizeClass& resizer) { resizer_ = &resizer; }

// ----- the class library's parts -----

Level WindowManager::libraryInit() {
  dead_ = false;
  response_ = 0;
  return Level::Benign;
}

Level WindowManager::libraryKill() {
  // A second call answers Notify, which makes Kill() return before it closes files or runs
  // AfterClose() again.
  if (dead_) return Level::Notify;
  dead_ = true;
  // Components end while the window is still open.
  for (auto* c : components_) c->Kill();
  window_.close();
  return Level::Benign;
}

Level WindowManager::libraryTakeWindowEvent() {
  switch (window_.event().kind) {
    case EventKind::CloseWindow: return TakeCloseEvent();
    default: return Level::Benign;
  }
}

Level WindowManager::libraryTakeAccepted() {
  if (accepted("?Help")) showHelp(window_.model()->snapshot(), window_.model());
  for (const auto& [control, response] : items_)
    if (accepted(control)) {
      // Only queues the closing; the first matching item decides the response.
      SetResponse(response);
      return Level::Benign;
    }
  return Level::Benign;
}

// ----- Init and Kill -----

Level WindowManager::Init() {
  errors().setProcedureName(procedure_);                 // 1
  request_ = originalRequest_ = GlobalRequest;            // 2
  if (Level l = libraryInit(); l != Level::Benign) return l;  // 3
  // 4: the first field, the VCRRequest link and the error manager are the window's defaults.
  if (toolbar_) addComponent(*toolbar_);                  // 5
  if (Level l = ChooseOutputDevice(); l != Level::Benign) return l;
  // Cleared once request_ holds it, so a procedure called later does not inherit this request by
  // accident.
  GlobalRequest = 0;                                      // 6
  GlobalResponse = 0;
  if (translator_) translator_->TranslateWindow(window_);  // 7
  if (rightsCheck_) {                                     // 8, 9
    auto granted = ProcedureRightsCheck(procedure_);
    // Without an answer on the rights the window never opens: Run() skips Ask() and goes straight
    // to Kill().
    if (!granted) return Level::Fatal;
    rights_ = *granted;
  }
  if (Level l = RegisterUpdateFile(); l != Level::Benign) return l;  // 10
  // 11: the close or cancel button is declared with AddItem.
  if (Level l = OpenFiles(); l != Level::Benign) return l;  // 12
  for (auto* b : browses_) b->InitBrowse();                  // 13
  window_.open();                                            // 14
  // Runs between open() and the first accept(), so the rules are in force before the window is
  // first shown.
  OpeningRules();                                            // 15
  if (altF12_) window_.alert(KeyCode::AltF12);               // 16
  for (auto* b : browses_)                                   // 17
    if (b->hasUpdateButtons()) BrowseButtonRights::AfterOpen(*this, *b);
  if (Level l = ApplyFieldRules(); l != Level::Benign) return l;
  if (controlRules_) ControlSecurity(window_, procedure_, request_, controlNames_, controlNameQueue_);  // 18
  if (altF11_) window_.alert(KeyCode::AltF11);               // 19
  for (auto* b : browses_) b->SetupSort();                   // 20
  if (resizer_ && !resizer_->initialised()) resizer_->Init();  // 21
  if (toolbar_)                                              // 22
    for (auto* b : browses_) toolbar_->AddTarget(*b);
  SetAlerts();                                               // 23
  for (auto* b : browses_)                                   // 24
    if (b->hasUpdateButtons()) BrowseButtonRights::AtEnd(*this, *b);
  // Last, when alerts, rights and sort orders are in place.
  for (const auto& step : openingSteps_) step();
  if (!openingSteps_.empty()) window_.display();
  return Level::Benign;                                      // 25
}

Level WindowManager::ChooseOutputDevice() { return Level::Benign; }

Level WindowManager::RegisterUpdateFile() { return Level::Benign; }

Level WindowManager::OpenFiles() {
  // Set before the loop so that Kill() also cleans up after a failure. If the second of three
  // files fails, opened_ holds just the first, and only that one is closed.
  filesOpened_ = true;
  for (auto* f : files_) {
    if (f->open() != Level::Benign) return Level::Fatal;
    opened_.push_back(f);
  }
  return Level::Benign;
}

void WindowManager::OpeningRules() {}
Level WindowManager::ApplyFieldRules() { return Level::Benign; }
void WindowManager::AfterClose() {}

void WindowManager::closeFiles() {
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->close();
  opened_.clear();
  filesOpened_ = false;
}

Level WindowManager::Kill() {
  if (Level l = libraryKill(); l != Level::Benign) return l;
  if (filesOpened_) closeFiles();
  AfterClose();
  errors().setProcedureName("");
  return Level::Benign;
}

// ----- running -----

void WindowManager::Ask() {
  if (dead_) return;
  // Fills all components before the first event is awaited.
  Reset(true);
  // Ends in two ways: accept() finds the window closed, or a handler answers Fatal.
  while (window_.accept())
    if (TakeEvent() == Level::Fatal) break;
}

void WindowManager::PrimeFields() {}

int WindowManager::Run() {
  try {
    if (Init() == Level::Benign) Ask();
  } catch (const ProcedureAbort&) {
    response_ = RequestCancelled;
  }
  try {
    // Also reached when Init() failed halfway, to release what it had opened.
    Kill();
  } catch (const ProcedureAbort&) {
    // An abort from a component or from closing the window skips the files, so they are closed
    // here.
    if (filesOpened_) closeFiles();
  }
  // A response still at 0 means that nothing was chosen and counts as cancelled.
  return response_ ? response_ : RequestCancelled;
}

int WindowManager::Run(int number, int request) {
  // With a rights sum of 0 the request is turned into viewing, whatever was asked for.
  if (RightsSum() == 0) request = ViewRecord;
  auto call = calls_.find(number);
  if (call == calls_.end()) return RequestCancelled;  // the class library's answer
  // A procedure that was itself started to view a record calls no others.
  if (originalRequest_ == ViewRecord) return RequestCancelled;
  GlobalRequest = request;
  call->second();
  return GlobalResponse;
}

void WindowManager::SetResponse(int response) {
  response_ = response;
  // Queued behind waiting events, so the loop goes on until the CloseWindow event is taken;
  // TakeCloseEvent() then keeps the response set here.
  window_.post(EventKind::CloseWindow);
}

// ----- events -----

bool WindowManager::accepted(const std::string& control) const { return window_.is(EventKind::Accepted, control); }

Level WindowManager::TakeEvent() {
  for (auto* c : components_)
    if (Level l = c->TakeEvent(); l != Level::Benign) return l;
  const Event& e = window_.event();
  if (e.field == 0) return TakeWindowEvent();
  switch (e.kind) {
    case EventKind::Accepted: return TakeAccepted();
    case EventKind::Selected: return TakeSelected();
    case EventKind::NewSelection: return TakeNewSelection();
    default: return TakeFieldEvent();
  }
}

Level WindowManager::TakeWindowEvent() {
  Level kept = libraryTakeWindowEvent();
  return SecurityHotKeys(window_.event(), kept,
                         SecurityKeys{procedure_, controlNameQueue_, fieldRuleQueue_, altF12_});
}

Level WindowManager::TakeAccepted() {
  Level l = libraryTakeAccepted();
  for (const auto& [button, procedure] : buttonCalls_)
    if (accepted(button)) BrowseButtonCall(*this, procedure);
  return l;
}

Level WindowManager::TakeCompleted() {
  SetResponse(RequestCompleted);
  return Level::Benign;
}

Level WindowManager::TakeFieldEvent() { return Level::Benign; }
Level WindowManager::TakeSelected() { return Level::Benign; }
Level WindowManager::TakeNewSelection() { return Level::Benign; }

Level WindowManager::TakeCloseEvent() {
  // Esc without an earlier choice gives RequestCancelled; a response from SetResponse() stays.
  // Fatal is what ends the loop in Ask().
  if (response_ == 0) response_ = RequestCancelled;
  return Level::Fatal;
}

void WindowManager::SetAlerts() {
  for (auto* c : components_) c->SetAlerts();
}

void WindowManager::Update() {
  window_.update();
  for (auto* c : components_) c->Update();
}

void WindowManager::Reset(bool force) {
  ResetComponents(nullptr, force);
  window_.display();
}

void WindowManager::ResetComponents(WindowComponent* except, bool force) {
  // A null except resets every component.
  for (auto* c : components_)
    if (c != except) c->Reset(force);
}

// ----- update forms -----

UpdateForm::UpdateForm(Window& window, std::string procedureName, Record& primary)
    : WindowManager(window, std::move(procedureName)), primary_(primary) {}

int UpdateForm::Run() {
  int response = WindowManager::Run();
  // A caller of a viewing form gets RequestCancelled even after OK, so it does not take the record
  // for changed.
  return originalRequest() == ViewRecord ? RequestCancelled : response;
}

Level UpdateForm::OpenFiles() {
  if (Level l = WindowManager::OpenFiles(); l != Level::Benign) return l;
  // After the files are open and before the window is, so the new values are there at the first
  // display.
  if (request() == InsertRecord) PrepareInsert();
  return Level::Benign;
}

void UpdateForm::PrepareInsert() {
  // The order decides who wins: the record is emptied, then the caller's values go in, and
  // PrimeFields() can build on them or replace them.
  primary_.clear();
  InsertPrime::apply(primary_);
  PrimeFields();
}

namespace {
thread_local InsertPrime* currentPrime = nullptr;
}

// Remembers the previous prime of this thread, and the destructor puts it back, so these objects
// have to end in the reverse order of their creation.
InsertPrime::InsertPrime(Record& record, std::vector<std::pair<int, Value>> fields)
    : record_(record), fields_(std::move(fields)), outer_(currentPrime) {
  currentPrime = this;
}

InsertPrime::~InsertPrime() { currentPrime = outer_; }

void InsertPrime::apply(Record& record) {
  InsertPrime* p = currentPrime;
  // Only the innermost prime counts, only for the very same record object, and only once: a second
  // insert in its scope starts without these values.
  if (!p || &p->record_ != &record || p->applied_) return;
  p->applied_ = true;
  for (const auto& [field, value] : p->fields_) record.setValue(field, value);
}

Level UpdateForm::TakeAccepted() {
  Level l = WindowManager::TakeAccepted();
  if (!accepted(ok_)) return l;
  if (!window().update()) return l;  // an entry refused what was typed
  if (originalRequest() == ViewRecord) {
    SetResponse(RequestCancelled);
    return l;
  }
  return TakeCompleted();
}

Level UpdateForm::TakeCompleted() { return WindowManager::TakeCompleted(); }

// ----- families -----

int runProcedure(WindowManager& manager) {
  // Stored as well as returned, because Run(number, request) reads the answer from GlobalResponse.
  GlobalResponse = manager.Run();
  return GlobalResponse;
}

bool BrowseAsLookup(WindowManager& caller, int number) {
  return caller.Run(number, SelectRecord) == RequestCompleted;
}

bool CheckedEntry(WindowManager& manager, const std::string& entry, const std::string& code, int number,
                  const std::function<bool()>& exists, const std::function<void()>& chosen) {
  // A blank code passes if the entry is not required, and a known one passes as it is. Otherwise
  // the user picks from the lookup: cancelling puts the focus back on the entry and returns false,
  // choosing runs chosen() to take over the pick.
  if (isBlank(code) && !manager.window().required(entry)) return true;
  if (exists()) return true;
  if (!BrowseAsLookup(manager, number)) {
    manager.window().select(entry);
    return false;
  }
  chosen();
  return true;
}

void BrowseButtonCall(WindowManager& manager, const std::function<void()>& procedure) {
  // Done first so that the procedure works with what the user has typed; the reset afterwards lets
  // the components follow what it changed.
  manager.Update();
  procedure();
  manager.Reset(false);
}

}  // namespace qt1cv
