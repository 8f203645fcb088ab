/*
 * Scripts and records what a form asks of its framework, keeps the UIFRM record with its file
 * managers, builds the test windows and runs frmFRM on a thread of its own. A test scripts the
 * framework, starts the form with openForm(), works it from the test's thread and joins before it
 * reads the answer. FRM and its managers are thread-local, so form and test each have their own
 * buffer, while the framework's scripts and the lookup kind are shared between them. PickOther,
 * the form's second lookup, answers through the AGR buffer and its response.
 */
#include "runtime/ui/form/form_fixture.h"

#include "runtime/core/shared.h"
#include "runtime/core/text.h"
#include "runtime/ui/globals.h"

namespace qt1cv::formtest {

// ----- FormFramework -----

std::string FormFramework::fileSettings(const std::string& fileTag) {
  std::lock_guard l(m_);
  auto it = settings_.find(fileTag);
  // A tag without settings reads as 21 blanks, and a stored string is brought to the same width,
  // so the caller can look at a fixed position either way.
  return it == settings_.end() ? std::string(21, ' ') : padToWidth(it->second, 21);
}

std::string FormFramework::fieldRule(const std::string& fileTag, const std::string& control,
                                     const std::string& group) {
  std::lock_guard l(m_);
  auto it = fieldRules_.find({fileTag, control, group});
  // Storing an empty rule has the same effect as storing none: both read as 25 blanks, which is
  // how a test switches a rule off again.
  return it == fieldRules_.end() ? std::string(25, ' ') : padToWidth(it->second, 25);
}

bool FormFramework::makeLog(const std::string& key, const std::string& fileTag, const std::vector<unsigned char>& image,
                            int action, long, long) {
  std::lock_guard l(m_);
  // The refusal comes before the entry is stored, so logs() holds accepted entries only.
  if (refuseLogs_) return false;
  logs_.push_back({key, fileTag, image, action});
  return true;
}

long FormFramework::pickDate(long date) {
  std::lock_guard l(m_);
  // The day the form passed in is noted before answering; the answer stays the same for every call
  // until answerDates() changes it.
  datesAsked_.push_back(date);
  return dateAnswer_;
}

// ----- UIFRM -----

const FileLayout& frmLayout() {
  // Built once, so the reference handed out stays valid. The total is 21 + 31 + 4 (date) + 8
  // (real) + 2020 = 2084 bytes; a field added or resized must change it, and the key adds nothing.
  static const FileLayout layout = LayoutBuilder("UIFRM")
                                       .cstring("CODE", 21)
                                       .cstring("AGR", 31)
                                       .date("START")
                                       .real("AMOUNT")
                                       .cstring("NOTE", 2020)
                                       .key("FRMCODE", {"CODE"})
                                       .build(2084);
  return layout;
}

// The order of these three matters: each manager is constructed from the object above it. Every
// thread gets its own set, so a record read on the test's thread never disturbs the one a running
// form is editing.
thread_local FRMRecord FRM;
thread_local FileManager AccessFRM(FRM);
thread_local RelationManager RelateFRM(AccessFRM);

// Leaves the file open on the calling thread; TearDown() closes it. START stays as clear() left
// it.
void addRecord(const std::string& code, const std::string& agreement, double amount, const std::string& note) {
  if (!AccessFRM.isOpen()) AccessFRM.open();
  FRM.clear();
  FRM.CODE = code;
  FRM.AGR = agreement;
  FRM.AMOUNT = amount;
  FRM.NOTE = note;
  if (AccessFRM.insert() != Level::Benign) throw std::runtime_error("cannot add record " + code);
}

// Overwrites the calling thread's FRM, so any value still needed must be taken out first. The file
// stays open here too.
bool readRecord(const std::string& code) {
  if (!AccessFRM.isOpen()) AccessFRM.open();
  FRM.clear();
  FRM.CODE = code;
  return AccessFRM.tryFetch(FRM.FRMCODE) == Level::Benign;
}

const FormMember& frmMember() {
  // 2084 repeats the record size built in frmLayout(); the two change together.
  static const FormMember m{"Qt1cv:frmFRM", "FRM", "UIFRM", 2084, {"?FRM:CODE", "?FRM:AGR", "?FRM:START", "?FRM:AMOUNT"}};
  return m;
}

const FormMember& agrMember() {
  static const FormMember m{"Qt1cv:frmAGRLog", "AGR", "UIAGR", 64, {"?AGR:CODE", "?AGR:NAME"}};
  return m;
}

namespace {
// One static for the whole process, not one per thread: the form sets it on its thread and the
// test reads it on another.
SharedText& kind() {
  static SharedText k{20};
  return k;
}
}  // namespace

std::string lookupKind() { return kind().clip(); }
void setLookupKind(const std::string& k) { kind() = k; }

// ----- test forms -----

void frmFRM() {
  Window w("Registro de Prueba");
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "General", "?CurrentTab");
  w.addPrompt("?FRM:CODE:Prompt", "Codigo :", "?FRM:CODE").in("?Tab:1");
  w.addEntry("?FRM:CODE", FRM.CODE, "@s20").in("?Tab:1");
  w.addPrompt("?FRM:AGR:Prompt", "Convenio :", "?FRM:AGR").in("?Tab:1");
  w.addEntry("?FRM:AGR", FRM.AGR, "@s30").in("?Tab:1");
  w.addButton("?CallLookup", "...").in("?Tab:1");
  w.addButton("?CallLookup:2", "Otro").in("?Tab:1");
  w.addPrompt("?FRM:START:Prompt", "Inicio :", "?FRM:START").in("?Tab:1");
  w.addEntry("?FRM:START", FRM.START, "@d6.").in("?Tab:1");
  w.addButton("?Button7", "C").in("?Tab:1");
  w.addPrompt("?FRM:AMOUNT:Prompt", "Valor :", "?FRM:AMOUNT").in("?Tab:1");
  w.addEntry("?FRM:AMOUNT", FRM.AMOUNT, "@n10.2").in("?Tab:1");
  w.addTab("?Tab:2", "Notas", "?CurrentTab");
  w.addTextBox("?FRM:NOTE", FRM.NOTE).in("?Tab:2");
  w.addButton("?OK", "Aceptar");
  w.addButton("?Cancel", "Cancelar");
  w.setStatusZones({40});

  FormManager form(w, "Qt1cv:frmFRM", RelateFRM);
  form.setMember(frmMember());
  form.addFile(RelateAGR);
  form.setControlNames({"?FRM:CODE", "?FRM:AGR", "?CallLookup", "?CallLookup:2", "?FRM:START", "?Button7",
                        "?FRM:AMOUNT", "?OK", "?Cancel"});
  form.setCancelControl("?Cancel");
  // These numbers are what `.call` refers to in the lookups below.
  form.addCall(1, uitest::BrwAGR);
  form.addCall(2, PickOther);
  // Runs before the typed code is checked, so the kind is set even when the code exists and no
  // window opens.
  auto agreementKind = [] { setLookupKind("Agreement"); };
  form.addLookup({.entry = "?FRM:AGR", .button = "?CallLookup", .field = FRM.AGR, .file = AccessAGR, .key = AGR.AGRCODE,
                  .code = AGR.CODE, .call = 1, .prepare = agreementKind});
  // With no entry named, this lookup is reached by its button alone; the code it brings back goes
  // into the same FRM.AGR as the first one.
  form.addLookup({.entry = "", .button = "?CallLookup:2", .field = FRM.AGR, .file = AccessAGR, .key = AGR.AGRCODE,
                  .code = AGR.CODE, .call = 2});
  form.addDateButton("?Button7", FRM.START);
  form.setDefaults([] {
    FRM.AMOUNT = 100.0;
    FRM.NOTE = "nueva";
  });
  form.setActionText({"Adicionando Prueba", "Cambiando Prueba", ActionText::Where::StatusBar, 0});
  runProcedure(form);
}

void PickOther() {
  struct Manager : WindowManager {
    Manager(Window& w, std::string& o) : WindowManager(w, "Qt1cv:PickOther"), other(o) {}
    std::string& other;
    Level TakeAccepted() override {
      Level l = WindowManager::TakeAccepted();
      if (!accepted("?Pick")) return l;
      // Brings the typed code from the entry into `other`, which the next line uses as the key.
      window().update();
      // Deliberately replaces the caller's record in the shared FRM buffer of this thread; the
      // form has to put its own back when the call returns.
      FRM.CODE = other;
      AccessFRM.tryFetch(FRM.FRMCODE);
      AGR.CODE = "A2";
      AccessAGR.tryFetch(AGR.AGRCODE);
      SetResponse(RequestCompleted);
      return l;
    }
  };
  // Declared before the window and the manager because both refer to it and must be destroyed
  // first.
  std::string other;
  Window w("Elegir Otro");
  w.addEntry("?Other", Binding(other, 20), "@s20");
  w.addButton("?Pick", "Elegir");
  w.addButton("?Close", "Salir");
  Manager m(w, other);
  m.addFile(RelateFRM);
  m.addFile(RelateAGR);
  m.AddItem("?Close", RequestCancelled);
  runProcedure(m);
}

void frmAGRLog() {
  Window w("Registro Corto");
  w.addPrompt("?AGR:CODE:Prompt", "Convenio :", "?AGR:CODE");
  w.addEntry("?AGR:CODE", AGR.CODE, "@s20");
  w.addPrompt("?AGR:NAME:Prompt", "Nombre :", "?AGR:NAME");
  w.addEntry("?AGR:NAME", AGR.NAME, "@s30");
  w.addButton("?OK", "Aceptar");
  w.addButton("?Cancel", "Cancelar");
  FormManager form(w, "Qt1cv:frmAGRLog", RelateAGR);
  form.setMember(agrMember());
  form.setCancelControl("?Cancel");
  runProcedure(form);
}

// ----- fixture -----

void FormTest::SetUp() {
  UiTest::SetUp();
  setFramework(&ffw);
  Database::registerLayout(frmLayout());
  // The kind outlives a test, so a value set by the previous one is cleared here.
  setLookupKind("");
}

// Opens can nest and addRecord() and readRecord() leave the file open, hence closing until none is
// left, before the base class tears down.
void FormTest::TearDown() {
  while (AccessFRM.isOpen()) AccessFRM.close();
  UiTest::TearDown();
}

void FormTest::closeLookup(const std::string& lookup, const std::string& form) {
  ui.waitWindow(lookup).press("?Close");
  ui.waitWindow(form);
}

// Rows count from 1: with agreements A1 and B2, row 2 brings back B2.
void FormTest::choose(const std::string& lookup, int row, const std::string& form) {
  auto list = ui.waitWindow(lookup);
  list.chooseRow("?Browse:1", row);
  list.press("?Select:2");
  ui.waitWindow(form);
}

// The thread writes to this fixture's `response`, so the caller must join the run before the test
// ends. The reset to 0 keeps an earlier answer from passing for the new one.
TestDisplay::Run FormTest::openForm(int request, const std::string& code) {
  response = 0;
  return ui.start([this, request, code] {
    // The record is loaded on the form's own thread because FRM is thread-local; one read by the
    // test would not be seen there. Closing the file leaves the record in the buffer.
    if (!code.empty()) {
      AccessFRM.open();
      FRM.CODE = code;
      AccessFRM.fetch(FRM.FRMCODE);
      AccessFRM.close();
    }
    GlobalRequest = request;
    frmFRM();
    response = GlobalResponse;
  });
}

}  // namespace qt1cv::formtest
