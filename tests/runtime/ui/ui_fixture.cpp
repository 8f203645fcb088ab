/*
 * Supplies what the UI tests share: a framework double that answers from stored rules and rights
 * and records what it is told, two small data files, and windows that browse, edit and look up
 * their records. SetUp installs the double and registers the layouts before a test opens a file;
 * TearDown undoes this. The windows pass records to one another through the AGR and PER buffers,
 * and requests and responses through globals. Buffers and managers exist once per thread, so an
 * open or a field value on one thread is not seen on another.
 */
#include "ui_fixture.h"

#include "runtime/core/text.h"

namespace qt1cv::uitest {

// ----- FakeFramework -----

void FakeFramework::rule(const std::string& procedure, const std::string& control, const std::string& r) {
  // A second rule for the same procedure and control replaces the first. The mutex guards this and
  // the recorded calls below, so a test and a procedure may use the object from different threads.
  std::lock_guard l(m_);
  rules_[{procedure, control}] = r;
}

// Names are only appended here, so a procedure entered twice appears twice.
void FakeFramework::setCurrentProcedure(const std::string& name) {
  std::lock_guard l(m_);
  current_.push_back(name);
}

// The question is recorded before the lookup, so procedures without an entry are logged too. Those
// get all rights; a test only has to grant what it wants to limit.
RightsAnswer FakeFramework::verifyRights(const std::string& procedure) {
  std::lock_guard l(m_);
  verified_.push_back(procedure);
  auto it = rights_.find(procedure);
  return it == rights_.end() ? RightsAnswer{true, kAllRights} : it->second;
}

// One stored rule is enough to switch rules on for the procedure, even a blank one: rule(p, c, "
// ") still gives "1".
std::string FakeFramework::controlRuleSwitch(const std::string& procedure) {
  std::lock_guard l(m_);
  for (const auto& [key, r] : rules_)
    if (key.first == procedure) return "1";
  return "0";
}

// Two blanks stand for no rule, the same text a test can store to lift an earlier one.
std::string FakeFramework::controlRule(const std::string& procedure, const std::string& control) {
  std::lock_guard l(m_);
  auto it = rules_.find({procedure, control});
  return it == rules_.end() ? std::string("  ") : it->second;
}

void FakeFramework::procedureInfo(const std::string& underscored, const std::string& module,
                                  const std::string& procedure) {
  std::lock_guard l(m_);
  infos_.push_back({underscored, module, procedure});
}

void FakeFramework::defineSecurity(const std::vector<std::string>& names, const std::vector<FieldRuleEntry>& rules) {
  std::lock_guard l(m_);
  definitions_.emplace_back(names, rules);
}

// ----- data files -----

const FileLayout& agrLayout() {
  // The sizes must add up to the record length given to build: 21 + 41 + 2 = 64. Each string size
  // includes its terminator, so CODE holds 20 characters, as the @s20 entries expect.
  static const FileLayout layout = LayoutBuilder("UIAGR")
                                       .cstring("CODE", 21)
                                       .cstring("NAME", 41)
                                       .cstring("STATE", 2)
                                       .key("AGRCODE", {"CODE"})
                                       .key("AGRNAME", {"NAME"}, false, true)
                                       .key("AGRSTATE", {"STATE", "CODE"})
                                       .build(64);
  return layout;
}

const FileLayout& perLayout() {
  // Here 21 + 4 + 21 = 46, the long taking 4 bytes. PERKEY starts with AGR, so the periods of one
  // agreement lie together in year order.
  static const FileLayout layout = LayoutBuilder("UIPER")
                                       .cstring("AGR", 21)
                                       .longInt("YEAR")
                                       .cstring("NOTE", 21)
                                       .key("PERKEY", {"AGR", "YEAR"})
                                       .build(46);
  return layout;
}

// The order of these definitions matters: each manager is built on the record above it, and each
// relation manager on its file manager.
thread_local AGRRecord AGR;
thread_local FileManager AccessAGR(AGR);
thread_local RelationManager RelateAGR(AccessAGR);
thread_local PERRecord PER;
thread_local FileManager AccessPER(PER);
thread_local RelationManager RelatePER(AccessPER);

// Opens the file if needed and leaves it open for TearDown to close. The buffer is cleared first
// so nothing from an earlier record gets in, and afterwards it holds the new agreement, replacing
// whatever the caller had there.
void addAgreement(const std::string& code, const std::string& name, const std::string& state) {
  if (!AccessAGR.isOpen()) AccessAGR.open();
  AGR.clear();
  AGR.CODE = code;
  AGR.NAME = name;
  AGR.STATE = state;
  if (AccessAGR.insert() != Level::Benign) throw std::runtime_error("cannot add agreement " + code);
}

// Works like addAgreement on the period file. It does not look for the agreement, so a test that
// needs the parent adds it itself.
void addPeriod(const std::string& agreement, long year, const std::string& note) {
  if (!AccessPER.isOpen()) AccessPER.open();
  PER.clear();
  PER.AGR = agreement;
  PER.YEAR = year;
  PER.NOTE = note;
  if (AccessPER.insert() != Level::Benign) throw std::runtime_error("cannot add period");
}

// The layouts have to be registered before any test opens a file.
void UiTest::SetUp() {
  DbTest::SetUp();
  setFramework(&fw);
  setModuleName("QT1CV");
  Database::registerLayout(agrLayout());
  Database::registerLayout(perLayout());
}

// Opens are counted, so one close may not be enough; the loops run until the count is used up.
// Only this thread's managers are reached, so a procedure on another thread must close what it
// opened.
void UiTest::TearDown() {
  while (AccessAGR.isOpen()) AccessAGR.close();
  while (AccessPER.isOpen()) AccessPER.close();
  // Takes back the pointer given out in SetUp, so nothing can reach this test's framework once the
  // test is gone.
  setFramework(nullptr);
  DbTest::TearDown();
}

// ----- test procedures -----

namespace {

// The columns must stay in the order of the AddField calls in BrwAGR: code, then name.
std::vector<ColumnState> agreementColumns() {
  return {{"Codigo", "", "@s20", 20, Align::Left}, {"Nombre", "", "@s30", 30, Align::Left}};
}

// BrwAGR refers to these controls by name when it wires rights, selection and updates, so a
// renamed button must be changed there as well.
void agreementButtons(Window& w) {
  w.addButton("?Select:2", "&Seleccionar");
  w.addButton("?Insert:3", "&Insertar");
  w.addButton("?Change:3", "&Cambiar");
  w.addButton("?Delete:3", "&Borrar");
  w.addButton("?Close", "Salir");
  w.addButton("?Button7", "Datos Complementarios");
}

// The save path of the test form: add, put or delete through the file's managers.
class AgreementForm : public UpdateForm {
 public:
  using UpdateForm::UpdateForm;
  // Any request other than insert or change ends in a delete, which goes through the relation
  // manager. If the file refuses, Notify is returned and the base class never completes the form.
  Level TakeCompleted() override {
    Level l = request() == InsertRecord   ? AccessAGR.insert()
              : request() == ChangeRecord ? AccessAGR.update()
                                          : RelateAGR.remove();
    if (l != Level::Benign) return Level::Notify;
    return UpdateForm::TakeCompleted();
  }
  // The base class handles the event first. The browse leaves its choice in the shared AGR buffer,
  // so the entries only need to be redrawn, and only when the lookup succeeded.
  Level TakeAccepted() override {
    Level l = UpdateForm::TakeAccepted();
    if (accepted("?CallLookup") && BrowseAsLookup(*this, 1)) window().display();
    return l;
  }
  void PrimeFields() override { AGR.STATE = "C"; }
};

}  // namespace

// Browse of agreements with a tab, an entry and a sort order for code and for name. It serves both
// as a window of its own and as the lookup of frmAGR and WinLookup.
void BrwAGR() {
  Window w("Convenios de Facturacion");
  w.addList("?Browse:1", agreementColumns());
  w.setPageSize("?Browse:1", 5);
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por Codigo", "?CurrentTab");
  w.addTab("?Tab:2", "Por Nombre", "?CurrentTab");
  w.addPrompt("?AGR:CODE:Prompt", "Codigo :", "?AGR:CODE").in("?Tab:1");
  w.addEntry("?AGR:CODE", AGR.CODE, "@s20").in("?Tab:1");
  w.addPrompt("?AGR:NAME:Prompt", "Nombre :", "?AGR:NAME").in("?Tab:2");
  w.addEntry("?AGR:NAME", AGR.NAME, "@s30").in("?Tab:2");
  agreementButtons(w);

  WindowManager m(w, "Qt1cv:BrwAGR");
  m.addFile(RelateAGR);
  m.setControlNames({"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?AGR:CODE", "?AGR:NAME", "?Close", "?Button7"});
  m.AddItem("?Close", RequestCancelled);
  // Procedure 1 is the update form, whose own procedure 1 is this browse, so the two can open each
  // other in turn.
  m.addCall(1, frmAGR);
  m.addButtonCall("?Button7", WinAGR);
  BrowseClass b(m, "?Browse:1", AccessAGR);
  // Each locator follows the sort order it belongs to: typing in the name entry searches AGRNAME,
  // typing in the code entry AGRCODE.
  b.AddSortOrder(AGR.AGRNAME);
  b.AddEntryLocator("?AGR:NAME");
  b.AddSortOrder(AGR.AGRCODE);
  b.AddEntryLocator("?AGR:CODE");
  b.AddField(AGR.CODE);
  b.AddField(AGR.NAME);
  b.SetSelectControl("?Select:2");
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  runProcedure(m);
}

void frmAGR() {
  Window w("Registro de Convenio");
  w.addPrompt("?AGR:CODE:Prompt", "Convenio :", "?AGR:CODE");
  w.addEntry("?AGR:CODE", AGR.CODE, "@s20");
  w.addButton("?CallLookup", "...");
  w.addEntry("?AGR:NAME", AGR.NAME, "@s30");
  w.addEntry("?AGR:STATE", AGR.STATE, "@s1");
  w.addButton("?OK", "Aceptar");
  w.addButton("?Cancel", "Cancelar");
  w.setStatusZones({30});
  AgreementForm m(w, "Qt1cv:frmAGR", AGR);
  m.addFile(RelateAGR);
  m.setControlNames({"?AGR:CODE", "?CallLookup", "?AGR:NAME", "?AGR:STATE", "?OK", "?Cancel"});
  m.setCancelControl("?Cancel");
  m.addCall(1, BrwAGR);
  // Written before the procedure runs, so the status zone shows the request the caller passed; a
  // test can read it there.
  w.setStatus(0, "request " + std::to_string(GlobalRequest));
  runProcedure(m);
}

// Shows the code of whatever agreement is in the buffer; it reads no record itself.
void WinAGR() {
  Window w("Datos del Convenio");
  w.addString("?AGR:CODE", AGR.CODE, "@s20");
  w.addButton("?Close", "&Salir");
  WindowManager m(w, "Qt1cv:WinAGR");
  m.addFile(RelateAGR);
  m.setControlNames({"?Close"});
  m.AddItem("?Close", RequestCancelled);
  runProcedure(m);
}

void BrwPER() {
  Window w("Periodos");
  w.addList("?Browse:1", {{"Convenio", "", "@s20", 20, Align::Left},
                          {"Ano", "", "@n04", 4, Align::Right},
                          {"Nombre", "", "@s30", 30, Align::Left}});
  w.setPageSize("?Browse:1", 10);
  w.addButton("?Close", "Salir");
  WindowManager m(w, "Qt1cv:BrwPER");
  m.addFile(RelatePER);
  m.addFile(RelateAGR);
  m.setControlNames({"?Close"});
  m.AddItem("?Close", RequestCancelled);
  BrowseClass b(m, "?Browse:1", AccessPER);
  b.AddSortOrder(PER.PERKEY);
  b.AddStepLocator();
  // For each period the agreement is fetched by its code from PER.AGR, which fills AGR.NAME for
  // the third column. That is why RelateAGR is added above although the list is over periods.
  b.AddDisplayLookup(AccessAGR, AGR.AGRCODE, AGR.CODE, PER.AGR);
  b.AddField(PER.AGR);
  b.AddField(PER.YEAR);
  b.AddField(AGR.NAME);
  runProcedure(m);
}

// code belongs to the caller and is held by reference, so it must outlive the window; a choice
// made in the lookup is written straight into it.
void WinLookup(std::string& code) {
  struct Manager : WindowManager {
    Manager(Window& w, std::string& c) : WindowManager(w, "Qt1cv:WinLookup"), code(c) {}
    std::string& code;
    Level TakeAccepted() override {
      Level l = WindowManager::TakeAccepted();
      if (accepted("?Lookup")) {
        // Brings the typed text into code first; otherwise the lookup would start from the old
        // value.
        window().update();
        AGR.CODE = code;
        // code changes only when a record was chosen; after a cancelled lookup it keeps what was
        // typed.
        if (BrowseAsLookup(*this, 1)) code = AGR.CODE.clip();
        window().display();
        // Shows the open count and the response after the browse has returned, so a test can see
        // whether the lookup left the file open.
        window().setStatus(0, "open " + std::to_string(AccessAGR.openCount()) + " response " +
                                  std::to_string(GlobalResponse));
      }
      return l;
    }
  };
  Window w("Buscar Convenio");
  w.addEntry("?Code", Binding(code, 20), "@s20");
  w.addButton("?Lookup", "...");
  w.addButton("?Close", "Salir");
  w.setStatusZones({40});
  Manager m(w, code);
  m.setControlNames({"?Code", "?Lookup", "?Close"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, BrwAGR);
  runProcedure(m);
}

}  // namespace qt1cv::uitest
