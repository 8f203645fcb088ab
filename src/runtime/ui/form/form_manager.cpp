/*
 * Carries an update form from opening through editing to the save. Opening fits the request to the
 * user's rights and, for a change or delete, keeps the record as read in stored_. Accepting the OK
 * control starts a chain of posted events: each Accepted step posts the next one, and the last
 * posts Completed, which checks the required entries and writes. The pass members hold the chain's
 * place between events, while stored_ links the opening, the write and the merge that follows a
 * conflict.
 */
#include "runtime/ui/form/form_manager.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/data/database.h"
#include "runtime/ui/message_box.h"

namespace qt1cv {

namespace {

// Marks the Accepted events that the accept-all pass posts.
constexpr int kAcceptAllPass = -1;

constexpr const char* kChangedMeanwhile =
    "Otro usuario modifico este registro despues de abrirlo. Se muestran sus cambios junto a los suyos: revise y "
    "pulse Aceptar para grabar.";

bool isEditable(ControlKind kind) { return kind == ControlKind::Entry || kind == ControlKind::TextBox; }

// Neither the control nor what holds it is hidden or disabled.
bool takesInput(const WindowState& s, const ControlState& control) {
  // Climbs from the control through its parents until find() gives none, so an enabled entry on a
  // hidden tab is left out.
  for (const ControlState* c = &control; c; c = s.find(c->parent))
    if (c->hidden || c->disabled) return false;
  return true;
}

// Under a number picture a zero counts as blank too: a required amount showing 0 stops the save,
// while text that does not parse counts as filled.
bool isBlankEntry(const ControlState& c) {
  if (isBlank(c.text)) return true;
  if (c.picture.empty()) return false;
  Picture picture = Picture::parse(c.picture);
  if (picture.kind() != Picture::Kind::Number) return false;
  auto n = picture.parseNumber(c.text);
  return n && *n == 0;
}

}  // namespace

std::string AskActionText(const ActionText& text, int request) {
  switch (request) {
    case ViewRecord: return "View Record";
    case InsertRecord: return text.insert;
    case ChangeRecord: return text.change;
    default: return {};
  }
}

// The form's record (and its audit record) as they were before a called procedure ran, put back
// when it returns: image and, for the form's file, the position its write goes to.
class FormManager::KeptRecords {
 public:
  explicit KeptRecords(FormManager& form)
      : file_(form.file()), image_(file_.buffer().image()), position_(file_.position()) {
    // By default the audit record is the form's own buffer, and then one image covers both.
    if (&form.auditRecord() != &file_.buffer()) {
      audit_ = &form.auditRecord();
      auditImage_ = audit_->image();
    }
  }
  ~KeptRecords() {
    // The position goes back before the image: the image set last overwrites what the fetch put in
    // the buffer, so edits not yet saved survive. Position 0 means there is no stored record to
    // fetch.
    if (position_ != 0 && file_.position() != position_) file_.reget(position_);
    file_.buffer().setImage(image_);
    if (audit_) audit_->setImage(auditImage_);
  }
  KeptRecords(const KeptRecords&) = delete;
  KeptRecords& operator=(const KeptRecords&) = delete;

 private:
  FileManager& file_;
  std::vector<unsigned char> image_;
  std::int64_t position_;
  Record* audit_ = nullptr;
  std::vector<unsigned char> auditImage_;
};

FormManager::FormManager(Window& window, std::string procedure, RelationManager& primary)
    : UpdateForm(window, std::move(procedure), primary.file().buffer()),
      primary_(primary),
      audit_(&primary.file().buffer()),
      member_(findFormMember(procedureName())),
      history_(std::in_place, primary.file().buffer()) {
  resizer_.Init(WindowResizeClass::Strategy::Resize, /*setMinSize=*/true, /*setMaxSize=*/false);
  setToolbar(toolbar_);
  setResizer(resizer_);
  addFile(primary);
}

FormManager::~FormManager() = default;

// ----- declarations -----

void FormManager::addLookup(LookupField lookup) { lookups_.push_back(std::move(lookup)); }

void FormManager::addDateButton(const std::string& button, Field& date) { dateButtons_.push_back({button, date}); }

void FormManager::onAccepted(const std::string& control, std::function<void()> handling) {
  handlers_.emplace_back(control, std::move(handling));
}

// The name is kept here as well because TakeAccepted compares each accepted control with it.
void FormManager::setOkControl(const std::string& control) {
  UpdateForm::setOkControl(control);
  ok_ = control;
}

void FormManager::selectField(const std::string& control) {
  window().select(control);
  fieldRefused_ = true;
}

// ----- opening and closing -----

bool FormManager::RequestGranted() const {
  // No flags at all counts as no restriction. With add alone the sum is 1, so an insert is granted
  // and a change is not.
  if (RightsSum() == 0) return true;
  switch (request()) {
    case InsertRecord: return rights().add;
    case ChangeRecord: return rights().change;
    case DeleteRecord: return rights().remove;
    default: return true;
  }
}

Level FormManager::RegisterUpdateFile() {
  if (!RequestGranted()) setRequest(ViewRecord);
  if (history_) history_->BindAll(window());
  return Level::Benign;
}

Level FormManager::OpenFiles() {
  if (Level l = WindowManager::OpenFiles(); l != Level::Benign) return l;
  if (member_) {
    // A wrong prefix or size is a mistake in the form's declaration, and it stops the opening
    // before the log takes a record of another layout.
    if (audit_->layout().prefix != member_->auditFile || static_cast<int>(audit_->size()) != member_->auditSize)
      throw std::logic_error(procedureName() + " logs " + member_->auditFile + ", not " + audit_->layout().prefix);
    changeLog_.emplace(member_->fileTag);
    changeLog_->Open(*audit_, request());
  }
  if (request() == InsertRecord) PrepareInsert();
  // This image is what a later write compares with the stored record; an insert has no earlier
  // record to compare.
  if ((request() == ChangeRecord || request() == DeleteRecord) && file().position() != 0)
    stored_.expected = file().buffer().image();
  return Level::Benign;
}

void FormManager::PrimeFields() {
  if (defaults_) defaults_();
}

Level FormManager::ApplyFieldRules() {
  return member_ ? FieldSecurity(window(), *member_, request(), fieldRuleQueue()) : Level::Benign;
}

void FormManager::Ask() {
  std::string text = actionText();
  switch (actionText_.where) {
    case ActionText::Where::StatusBar: window().setStatus(actionText_.zone, text); break;
    case ActionText::Where::Caption:
      if (!text.empty()) window().setCaption(text);  // any other request keeps the caption
      break;
    case ActionText::Where::Nowhere: break;
  }
  UpdateForm::Ask();
}

// ----- running -----

int FormManager::Run() {
  int response = WindowManager::Run();
  // Asked after the run, since the request may have become ViewRecord meanwhile; a caller never
  // sees a viewed record as completed.
  return viewMode() ? RequestCancelled : response;
}

int FormManager::Run(int number, int request) {
  if (viewMode()) return RequestCancelled;
  // Lives until the called procedure has returned, so the form's record is back before the caller
  // copies anything from the lookup's own buffer.
  KeptRecords kept(*this);
  return WindowManager::Run(number, request);
}

Level FormManager::TakeWindowEvent() {
  if (window().event().kind == EventKind::Completed) return TakeCompleted();
  return UpdateForm::TakeWindowEvent();
}

Level FormManager::TakeFieldEvent() {
  if (history_ && history_->TakeEvent(window())) return Level::Benign;
  return UpdateForm::TakeFieldEvent();
}

Level FormManager::TakeAccepted() {
  Level l = WindowManager::TakeAccepted();
  const Event& e = window().event();
  std::string control = window().name(e.field);
  // The OK control ends here and never reaches TakeControl, so a handling declared for it with
  // onAccepted does not run.
  if (control == ok_) {
    TakeOk();
    return l;
  }
  // Only an event carrying the pass's key moves the pass on. An entry the user accepts meanwhile
  // gets its handling but posts no step, which would otherwise advance the pass twice.
  bool passStep = passActive_ && e.key == kAcceptAllPass;
  int focus = window().focus();
  fieldRefused_ = false;
  TakeControl(control);
  if (!passStep) return l;
  // Both tests are needed: selecting the field that already has the focus leaves focus()
  // unchanged, and a handling can move the focus without selectField.
  if (fieldRefused_ || window().focus() != focus) passActive_ = false;
  else PostPassStep();
  return l;
}

// Runs lookups first, then date buttons, then the form's handlings in the order declared. A
// refused lookup entry returns at once, so no handling sees a code that failed its check.
void FormManager::TakeControl(const std::string& control) {
  for (const auto& lookup : lookups_) {
    if (!lookup.entry.empty() && control == lookup.entry && !lookup.TakeEntry(*this)) return;
    if (!lookup.button.empty() && control == lookup.button) lookup.TakeButton(*this);
  }
  for (const auto& date : dateButtons_)
    if (control == date.button) date.TakeButton(*this);
  for (const auto& [name, handling] : handlers_)
    if (control == name) handling();
}

// ----- "Aceptar" -----

void FormManager::TakeOk() {
  if (!window().update()) return;  // an entry refused what was typed
  if (viewMode()) {
    SetResponse(RequestCancelled);
    return;
  }
  StartPass();
}

// The list of controls is fixed here: one that a handling hides or shows during the pass does not
// change it.
void FormManager::StartPass() {
  passControls_.clear();
  WindowState s = window().model()->snapshot();
  for (const auto& c : s.controls)
    if (isEditable(c.kind) && !c.name.empty() && takesInput(s, c)) passControls_.push_back(c.id);
  passNext_ = 0;
  passActive_ = true;
  PostPassStep();
}

// With two entries, the first two calls post their Accepted events and the third posts Completed;
// with none, the first call posts Completed. Posting lets each entry's event be handled in full
// before the next one.
void FormManager::PostPassStep() {
  Event step;
  if (passNext_ < passControls_.size()) {
    step.kind = EventKind::Accepted;
    step.field = passControls_[passNext_++];
    step.key = kAcceptAllPass;
  } else {
    passActive_ = false;
    step.kind = EventKind::Completed;
  }
  window().post(std::move(step));
}

std::string FormManager::FirstRequiredBlank() {
  // Refreshes the window first, so the texts checked include what the handlings put in the fields.
  window().display();
  WindowState s = window().model()->snapshot();
  for (const auto& c : s.controls)
    if (isEditable(c.kind) && c.required && takesInput(s, c) && isBlankEntry(c)) return c.name;
  return {};
}

Level FormManager::TakeCompleted() {
  if (std::string blank = FirstRequiredBlank(); !blank.empty()) {
    selectField(blank);
    return Level::Notify;
  }
  if (!WriteRecord()) return Level::Notify;
  // Comes after the write, so the history copy takes only values that were saved.
  if (history_ && (request() == InsertRecord || request() == ChangeRecord)) history_->Save();
  return UpdateForm::TakeCompleted();
}

// The record and its audit entries in one transaction: a failure of either leaves the file as
// it was, and the file error is shown. The error, like a record another user changed meanwhile,
// is shown to the user once the transaction is over, so that nobody waits on the form.
bool FormManager::WriteRecord() {
  // A previous try may have left its result here, and both members are read below as the outcome
  // of this one.
  stored_.stored.clear();
  stored_.changed = false;
  std::optional<std::string> failedFile;
  bool written = WriteInTransaction(failedFile);
  if (failedFile) errors().throwFileError(errorStatus().code, *failedFile);
  if (stored_.changed) TakeStoredChanges();
  return written;
}

// False when nothing was written; `failedFile` then names the file whose error is to be shown,
// unless the stored record had changed.
bool FormManager::WriteInTransaction(std::optional<std::string>& failedFile) {
  try {
    // Leaving without commit() undoes the work, including a record already written when its log
    // entry fails. The commit stands inside the try, so its DbError is reported like any other.
    Transaction save;
    if (WriteRequest() != Level::Benign) {
      if (!stored_.changed) failedFile = file().prefix();
      return false;
    }
    // The stored image has this file's layout, so it serves as the before image only when the log
    // writes this same record. After an insert it is empty.
    if (changeLog_ && audit_ == &file().buffer() && !stored_.stored.empty()) changeLog_->replaces(stored_.stored);
    if (changeLog_ && !changeLog_->Write(*audit_, request())) {
      failedFile = errorStatus().file;
      return false;
    }
    save.commit();
    return true;
  } catch (const DbError& e) {
    errorStatus().set(e, file().prefix());
    file().named(Level::Fatal);
    failedFile = file().prefix();
    return false;
  }
}

// The stored record becomes the one the form read; the fields the form changed since it read the
// last one keep their values, every other field takes the stored value.
void FormManager::TakeStoredChanges() {
  Record& record = file().buffer();
  const std::vector<unsigned char>& current = record.image();
  std::vector<unsigned char> merged = stored_.stored;
  for (const FieldDesc& f : record.layout().fields) {
    // A field at offset 10 with size 4 is compared and copied as bytes 10 to 13; bytes outside the
    // fields come from the stored record.
    auto from = static_cast<std::ptrdiff_t>(f.offset), to = from + f.size;
    if (!std::equal(current.begin() + from, current.begin() + to, stored_.expected.begin() + from))
      std::copy(current.begin() + from, current.begin() + to, merged.begin() + from);
  }
  record.setImage(merged);
  // Without this the next save would find the same difference again and be refused each time.
  stored_.expected = stored_.stored;
  window().display();
  message(kChangedMeanwhile, "Revise", Icon::Information);
}

// Change and delete pass stored_ so that the write can report a conflict through it; a view
// request writes nothing and answers Benign.
Level FormManager::WriteRequest() {
  switch (request()) {
    case InsertRecord: return file().tryInsert();
    case ChangeRecord: return primary_.update(false, &stored_);
    case DeleteRecord: return primary_.remove(false, &stored_);
    default: return Level::Benign;
  }
}

}  // namespace qt1cv
