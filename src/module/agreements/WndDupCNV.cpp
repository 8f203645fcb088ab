// Qt1cv:WndDupCNV, "Duplicacion de Convenios": copies the calendar periods, concepts and
// variables of a pattern agreement onto every agreement of a range (employees are not copied).
// "Aceptar" runs the copy with the parameters as they stand at that moment: what the user types
// or presses meanwhile is dropped, except the close box and "Cancelar", which end the run once
// the agreement in progress is copied whole, and close the window. A run that reached at least
// one receiving agreement closes the window.
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "module/agreements/agreement_copy.h"
#include "module/agreements/agreements.h"
#include "module/calendars/calendars.h"
#include "module/concepts/concepts.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "module/frame/run_log.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/event_pump.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

// The values the window edits and shows. The bound controls and DupWindow work on this one
// instance, and parameters() takes its own copy of them when a run starts. ValidarParametros()
// does not ask for the last receiver, because accepting the first one raises it.
struct DupData {
  std::string pattern, patternText;  // LOC:VRBINI, LOC:DSCVRBINI
  std::string first, firstText;      // LOC:VRBFNL, LOC:DSCVRBFNL
  std::string last, lastText;        // LOC:CNV_H, LOC:DSCCNV_H
  int calendars = 1;                 // LOC:DUPCPV
  int concepts = 1;                  // LOC:DUPCPTV
  std::string yearFrom, monthFrom, periodFrom;  // LOC:ANOD, LOC:MESD, LOC:PRDD
  std::string yearTo, monthTo, periodTo;        // LOC:ANOH, LOC:MESH, LOC:PRDH
  std::string conceptFrom, conceptTo;           // LOC:CPTV_D, LOC:CPTV_H
  std::string progress;                         // LOC:DSCPRC
};

// One end of the period range, so that one set of handlers serves both ends. The members are
// references into DupData: assigning through a const PeriodSide still changes the window's data,
// and a side must not outlive it. Only the lower end may pull the other one up.
struct PeriodSide {
  std::string& year;
  std::string& month;
  std::string& period;
  const char* entry;
  bool lower;
};

// The controls "Aceptar" and the concept range that every check shows again.
const char* const kShownAgain[] = {"?BtnAcp", "?loc:VrbIni", "?loc:VrbIni:Prompt", "?CallLookup", "?loc:VrbFnl",
                                   "?CallLookup:2"};
const char* const kConceptControls[] = {"?LOC:CPTV_D", "?LOC:CPTV_D:Prompt", "?LOC:CPTV_H:Prompt", "?LOC:CPTV_H",
                                        "?CallLookup:5", "?CallLookup:6"};

// Case and trailing blanks do not count, so "c001 " and "C001" are the same agreement.
bool sameAgreement(const std::string& a, const std::string& b) { return upper(clip(a)) == upper(clip(b)); }

// The pattern into the agreement buffer (cleared when it does not exist), for the lookups that
// list its periods and concepts and for the run; false when it does not exist.
bool loadPattern(const std::string& pattern) {
  // The period and concept handlers ignore the result: with an unknown pattern they go on with a
  // cleared CNV buffer, and it is ProcesarDuplicacion() that tells the user.
  return DisplayColumnLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, pattern);
}

// Each accepted control ends in ValidarParametros(), which decides whether "Aceptar" can be seen,
// except "Aceptar" itself, which runs the copy. The lookups pass their choice through the CNV, CPV
// and CPTV buffers, so a handler sets the key fields before a lookup and reads the buffer right
// after it.
class DupWindow : public WindowManager {
 public:
  DupWindow(Window& w, DupData& d) : WindowManager(w, "Qt1cv:WndDupCNV"), d_(d), progress_(w, "?LOC:DSCPRC") {}

 protected:
  void OpeningRules() override {
    // Read once, as the window opens, and handed to the copy by parameters(). A blank or
    // non-numeric value gives 0 in strtol, which leaves the debug lines off.
    debug_ = std::strtol(clip(LEERVSV("QTCV:DupCNV", 0, "Visualizar Vomd:TipoLiq", "Numerica", "")).c_str(),
                         nullptr, 10) != 0;
    // The agreements are still blank here, so this first check hides "Aceptar" from the start.
    ValidarParametros();
  }

  Level TakeAccepted() override {
    // The base class handles the event first and its Level is what is returned; a handler cannot
    // change it.
    Level l = WindowManager::TakeAccepted();
    for (const auto& [control, take] : handlings_)
      if (accepted(control)) {
        take();
        // At most one handler runs for an event.
        break;
      }
    return l;
  }

 private:
  // What accepting each control does.
  const std::vector<std::pair<const char*, std::function<void()>>> handlings_{
      {"?loc:VrbIni", [this] { TakeAgreement(d_.pattern, "?loc:VrbIni", d_.patternText, false); }},
      {"?loc:VrbFnl", [this] { TakeAgreement(d_.first, "?loc:VrbFnl", d_.firstText, true); }},
      {"?LOC:CNV_H", [this] { TakeAgreement(d_.last, "?LOC:CNV_H", d_.lastText, false); }},
      {"?CallLookup", [this] { TakeAgreementButton(d_.pattern, d_.patternText, false); }},
      {"?CallLookup:2", [this] { TakeAgreementButton(d_.first, d_.firstText, true); }},
      {"?CallLookup:7", [this] { TakeAgreementButton(d_.last, d_.lastText, false); }},
      {"?LOC:PRDD", [this] { TakePeriod(lowerSide()); }},
      {"?LOC:PRDh", [this] { TakePeriod(upperSide()); }},
      {"?CallLookup:3", [this] { TakePeriodButton(lowerSide()); }},
      {"?CallLookup:4", [this] { TakePeriodButton(upperSide()); }},
      {"?LOC:CPTV_D", [this] { TakeConcept(d_.conceptFrom, "?LOC:CPTV_D"); }},
      {"?LOC:CPTV_H", [this] { TakeConcept(d_.conceptTo, "?LOC:CPTV_H"); }},
      {"?CallLookup:5", [this] { TakeConceptButton(d_.conceptFrom); }},
      {"?CallLookup:6", [this] { TakeConceptButton(d_.conceptTo); }},
      {"?BtnAcp", [this] { ProcesarDuplicacion(); }},
      {"?LOC:DUPCPV", [this] { ValidarParametros(); }},
      {"?LOC:DUPCPTV", [this] { ValidarParametros(); }},
      {"?loc:anod", [this] { ValidarParametros(); }},
      {"?LOC:MESD", [this] { ValidarParametros(); }},
      {"?loc:anoh", [this] { ValidarParametros(); }},
      {"?LOC:MESh", [this] { ValidarParametros(); }},
  };

  PeriodSide lowerSide() { return {d_.yearFrom, d_.monthFrom, d_.periodFrom, "?LOC:PRDD", true}; }
  PeriodSide upperSide() { return {d_.yearTo, d_.monthTo, d_.periodTo, "?LOC:PRDh", false}; }

  // Works out the whole state afresh: everything is shown, then what does not apply is hidden, so
  // no earlier check leaves a control hidden by mistake. Codes are only tested for being filled
  // in, not for existing.
  void ValidarParametros() {
    Window& w = window();
    for (const char* c : kShownAgain) w.unhide(c);
    for (const char* c : kConceptControls) w.unhide(c);
    bool missing = isBlank(d_.first) || isBlank(d_.pattern);
    // The blank test keeps two empty codes from being reported as equal. Only the first receiver
    // is compared with the pattern, not the rest of the range.
    if (!isBlank(d_.first) && sameAgreement(d_.first, d_.pattern)) {
      missing = true;
      message("Convenio Inicial = Convenio Final ", "Revise NO SE DUPILCA", Icon::Stop);
    }
    if (!d_.calendars && !d_.concepts) missing = true;
    // A key is empty only when year, month and period are all blank, so one filled part is enough
    // to pass.
    if (d_.calendars && (lowerKey().empty() || upperKey().empty())) missing = true;
    if (d_.concepts) {
      if (isBlank(d_.conceptFrom) || isBlank(d_.conceptTo)) missing = true;
    } else {
      // Without concepts the range is not needed: it is hidden and may stay blank.
      for (const char* c : kConceptControls) w.hide(c);
    }
    if (missing) w.hide("?BtnAcp");
    w.display();
  }

  // Year, month and period are joined without separators: "2024", "03" and "01" give "20240301".
  // Keys are compared as text, here and in the copy, so they sort by date only when each part has
  // its full width.
  std::string lowerKey() const { return periodKey(d_.yearFrom, d_.monthFrom, d_.periodFrom); }
  std::string upperKey() const { return periodKey(d_.yearTo, d_.monthTo, d_.periodTo); }

  // ----- agreements -----
  void TakeAgreement(std::string& code, const std::string& entry, std::string& text, bool raisesLast) {
    // The fetch inside the check looks for the code held in the buffer, so it has to be there
    // first.
    CNV.CONVENIO = code;
    if (!CheckedEntry(*this, entry, code, 1, [] { return Access.CNV.tryFetch(CNV.CNVLLAVE) == Level::Benign; },
                      [&code] { code = CNV.CONVENIO.clip(); }))
      return;
    AgreementTaken(text, raisesLast);
  }

  void TakeAgreementButton(std::string& code, std::string& text, bool raisesLast) {
    Update();
    CNV.CONVENIO = code;
    // Procedure 1 is SlcCnv, which leaves the chosen agreement in the CNV buffer. A cancelled
    // lookup keeps the code as it was, but the checks below run either way.
    if (Run(1, SelectRecord) == RequestCompleted) code = CNV.CONVENIO.clip();
    AgreementTaken(text, raisesLast);
  }

  // The first receiver raises the last one to itself; the description comes from the buffer.
  void AgreementTaken(std::string& text, bool raisesLast) {
    // With first "C005", a last of "C002" or blank becomes "C005", a range of one agreement, while
    // a last of "C009" stays.
    if (raisesLast && clip(d_.last) < clip(d_.first)) d_.last = d_.first;
    ValidarParametros();
    text = CNV.DESCRIPCION.clip();
    // ValidarParametros() displayed the window before the description was set, so it is displayed
    // again.
    window().display();
  }

  // ----- periods: the period typed, with the year and month of the period last read -----
  void TakePeriod(const PeriodSide& side) {
    loadPattern(d_.pattern);
    CPV.CONVENIO = d_.pattern;
    CPV.PERIODO = side.period;
    auto exists = [] { return Access.CPV.tryFetch(CPV.CPVLLAVE) == Level::Benign; };
    if (!CheckedEntry(*this, side.entry, side.period, 6, exists, [&side] { side.period = CPV.PERIODO.clip(); }))
      return;
    PeriodTaken(side);
  }

  void TakePeriodButton(const PeriodSide& side) {
    Update();
    loadPattern(d_.pattern);
    CPV.CONVENIO = d_.pattern;
    CPV.PERIODO = side.period;
    if (Run(6, SelectRecord) == RequestCompleted) side.period = CPV.PERIODO.clip();
    PeriodTaken(side);
  }

  void PeriodTaken(const PeriodSide& side) {
    // The year and month come from the CPV row just read, so picking a period fills in all three
    // parts.
    side.year = CPV.ANO.clip();
    side.month = CPV.MES.clip();
    side.period = CPV.PERIODO.clip();
    // With a lower key of "20240301", an upper key of "20240201" or an empty one is replaced by
    // the lower period, and "20240401" stays. Accepting the upper end moves nothing.
    if (side.lower && !(upperKey() > lowerKey())) {
      d_.yearTo = d_.yearFrom;
      d_.monthTo = d_.monthFrom;
      d_.periodTo = d_.periodFrom;
    }
    ValidarParametros();
  }

  // ----- concepts of the pattern -----
  void primeConcept(const std::string& code) {
    loadPattern(d_.pattern);
    CPTV.CONVENIO = d_.pattern;
    CPTV.CONCEPTO = code;
  }

  void TakeConcept(std::string& code, const std::string& entry) {
    // Sets the key to the pattern and this code, so the concept is looked for among the pattern's
    // own. Unlike the periods, neither end of the concept range moves the other.
    primeConcept(code);
    if (!CheckedEntry(*this, entry, code, 4, [] { return Access.CPTV.tryFetch(CPTV.CPTVLLAVE1) == Level::Benign; },
                      [&code] { code = CPTV.CONCEPTO.clip(); }))
      return;
    ValidarParametros();
  }

  void TakeConceptButton(std::string& code) {
    Update();
    primeConcept(code);
    if (Run(4, SelectRecord) == RequestCompleted) code = CPTV.CONCEPTO.clip();
    ValidarParametros();
  }

  // ----- the run -----
  // The input given while the run went is dropped; true once the close box, Esc or "Cancelar"
  // was among it.
  bool stopAsked() {
    const int cancel = window().id("?Cancel");
    // Taking the input empties the queue, so a stop request is seen only once; stop_ keeps it for
    // the later calls. It is never reset, which is enough because both ends of a run close the
    // window once it is set.
    for (const Input& in : window().takeWaitingInput()) {
      if (in.kind == Input::Kind::Close || (in.kind == Input::Kind::Press && in.control == cancel) ||
          (in.kind == Input::Kind::Key && in.key == KeyCode::Esc))
        stop_ = true;
    }
    return stop_;
  }

  AgreementCopy parameters() const {
    // The copy works on these values alone, so nothing done in the window during the run can alter
    // them.
    AgreementCopy c;
    c.pattern = clip(d_.pattern);
    c.first = d_.first;
    c.last = d_.last;
    c.calendars = d_.calendars != 0;
    c.concepts = d_.concepts != 0;
    c.lowPeriod = lowerKey();
    c.highPeriod = upperKey();
    c.lowConcept = d_.conceptFrom;
    c.highConcept = d_.conceptTo;
    c.debug = debug_;
    return c;
  }

  void ProcesarDuplicacion() {
    Update();
    const AgreementCopy copy = parameters();
    LogProceso log(" Para Qt1cv:WndDupCNV Version 200802 " + todayForLog(),
                   clip("        El Usuario " + GLO.USUARIO.get() + " De la Empresa " + GLO.EMPRESA.clip()));
    progress_.set("");
    // The checks only made sure the code was filled in; its existence is settled here. The copy's
    // statements take the pattern from the parameters, not from the CNV buffer, which reading the
    // receivers overwrites.
    if (!loadPattern(copy.pattern)) {
      message("Convenio Patron No existe ", "Revise " + copy.pattern, Icon::Stop);
      // The window stays open for another pattern unless the user asked to stop. The call also
      // drops the input that was waiting.
      if (stopAsked()) window().post(EventKind::CloseWindow);
      return;
    }
    EventPump pump(&window());
    // The hooks refer to the local pump and to this window, so they are valid only during the call
    // below. The copy calls the first for each receiver and each row, and asks about stopping only
    // between receivers, never inside a transaction.
    AgreementCopyHooks hooks{[&pump] { pump.row(); }, [this](const std::string& text) { progress_.set(text); },
                             [this] { return stopAsked(); }};
    AgreementCopyResult result = DuplicarConvenios(copy, hooks);
    // The count includes the receivers that failed, so 0 means that no agreement was read for the
    // range. With three receivers and "C011" refused, the count is 3, the failure is reported and
    // the window still closes.
    if (result.agreements == 0) message("Convenio Receptor No existe ", "Revise " + clip(copy.first), Icon::Stop);
    else if (!result.failed.empty()) reportFailures(result);
    window().display();
    log.finish();
    // stopAsked() stands first so that it always runs and drops the waiting input, even when the
    // count alone would close the window.
    if (stopAsked() || result.agreements > 0) window().post(EventKind::CloseWindow);
  }

  static void reportFailures(const AgreementCopyResult& result) {
    std::string names;
    // Two failures read "C003, C007". Each receiver is copied in its own transaction, which is why
    // the message can say they stayed as they were.
    for (const std::string& code : result.failed) names += (names.empty() ? "" : ", ") + code;
    message("NO se Duplicaron " + std::to_string(result.failed.size()) + " Convenios (" + names +
                "): quedaron como estaban. Revise el registro del proceso",
            "Duplicacion de Convenios", Icon::Stop);
  }

  DupData& d_;
  ProgressLine progress_;
  bool debug_ = false;
  bool stop_ = false;
};

// The control names must match those in handlings_, kShownAgain, kConceptControls and
// setControlNames(), including odd spellings such as "?LOC:PRDh".
void buildWindow(Window& w, DupData& d) {
  w.setHelp("Qt1cv:WndDupCNV");
  w.addSheet("?CurrentTab");
  const std::string tab = "?Tab:1";
  w.addTab(tab, "Parametros", "?CurrentTab");
  w.add(ControlKind::String, "?String:Origin", "Origen :").in(tab);
  w.addPrompt("?loc:VrbIni:Prompt", "Convenio", "?loc:VrbIni").in(tab);
  w.addEntry("?loc:VrbIni", Binding(d.pattern, 20), "@s20").in(tab);
  w.addButton("?CallLookup", "...").in(tab);
  w.addString("?LOC:DSCVRBINI", Binding(d.patternText, 40), "@s40").in(tab);
  w.add(ControlKind::String, "?String:Target", "Destino :").in(tab);
  w.add(ControlKind::String, "?String:From", "Desde").in(tab);
  w.add(ControlKind::String, "?String:To", "Hasta").in(tab);
  // Despite its name, "?loc:VrbFnl" is the first receiver ("Desde"); the last one ("Hasta") is
  // "?LOC:CNV_H".
  w.addEntry("?loc:VrbFnl", Binding(d.first, 20), "@s20").in(tab);
  w.addButton("?CallLookup:2", "...").in(tab);
  w.addString("?LOC:DSCVRBFNL", Binding(d.firstText, 40), "@s40").in(tab);
  w.addEntry("?LOC:CNV_H", Binding(d.last, 20), "@s20").in(tab);
  w.addButton("?CallLookup:7", "...").in(tab);
  w.addString("?LOC:DSCCNV_H", Binding(d.lastText, 40), "@s40").in(tab);
  w.add(ControlKind::String, "?String:Employees", "Empleados NO se Duplican").in(tab);
  w.addGroup("?Group:Copy", "Duplicar ").in(tab);
  w.addCheck("?LOC:DUPCPV", "Calendarios ?", Binding(d.calendars)).in("?Group:Copy");
  w.addCheck("?LOC:DUPCPTV", "Conceptos ?", Binding(d.concepts)).in("?Group:Copy");
  w.add(ControlKind::String, "?String:Required", "SE REQUIERE QUE EXISTA").in(tab);
  w.addPrompt("?loc:anod:Prompt", "Periodo :", "?loc:anod").in(tab);
  w.addEntry("?loc:anod", Binding(d.yearFrom, 4), "@s4").in(tab);
  w.addEntry("?LOC:MESD", Binding(d.monthFrom, 2), "@s2").in(tab);
  w.addEntry("?LOC:PRDD", Binding(d.periodFrom, 2), "@s2").in(tab);
  w.addButton("?CallLookup:3", "...").in(tab);
  w.addEntry("?loc:anoh", Binding(d.yearTo, 4), "@s4").in(tab);
  w.addEntry("?LOC:MESh", Binding(d.monthTo, 2), "@s2").in(tab);
  w.addEntry("?LOC:PRDh", Binding(d.periodTo, 2), "@s2").in(tab);
  w.addButton("?CallLookup:4", "...").in(tab);
  w.addPrompt("?LOC:CPTV_D:Prompt", "Concepto :", "?LOC:CPTV_D").in(tab);
  w.addEntry("?LOC:CPTV_D", Binding(d.conceptFrom, 10), "@s10").in(tab);
  w.addButton("?CallLookup:5", "...").in(tab);
  w.add(ControlKind::String, "?String:Concept", "Concepto :").in(tab);
  w.addPrompt("?LOC:CPTV_H:Prompt", "", "?LOC:CPTV_H").in(tab);
  w.addEntry("?LOC:CPTV_H", Binding(d.conceptTo, 10), "@s10").in(tab);
  w.addButton("?CallLookup:6", "...").in(tab);
  w.addString("?LOC:DSCPRC", Binding(d.progress, 40), "@s40").in(tab);
  w.addButton("?BtnAcp", "Aceptar");
  w.addButton("?Cancel", "Cancelar");
}

}  // namespace

void WndDupCNV() {
  // Declared before the window and its manager because both work on it: locals are destroyed in
  // reverse order, so it outlives them.
  DupData d;
  Window w("Duplicacion de Convenios");
  buildWindow(w, d);
  DupWindow m(w, d);
  ModuleWindow furniture(m, /*minimumSize=*/false);
  m.addFile(Relate.CNV);
  m.addFile(Relate.RRU);
  m.addFile(Relate.CPV);
  m.addFile(Relate.CPTV);
  m.addFile(Relate.CVRV);
  m.setControlNames({"?loc:VrbIni", "?CallLookup", "?loc:VrbFnl", "?CallLookup:2", "?LOC:CNV_H", "?CallLookup:7",
                     "?CallLookup:4", "?LOC:CPTV_D", "?CallLookup:5", "?LOC:CPTV_H", "?CallLookup:6", "?LOC:MESh",
                     "?LOC:PRDh", "?loc:anod", "?LOC:MESD", "?LOC:PRDD", "?CallLookup:3", "?loc:anoh", "?BtnAcp",
                     "?Cancel"});
  m.AddItem("?Cancel", RequestCancelled);
  // These numbers are the ones the handlers pass to Run() and CheckedEntry(): 1 for agreements, 4
  // for concepts and 6 for periods. Change them together.
  for (int n : {1, 2, 3}) m.addCall(n, SlcCnv);
  for (int n : {4, 5}) m.addCall(n, SlcCPTVcnv);
  for (int n : {6, 7}) m.addCall(n, SlcCPV);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:WNDDUPCNV@F", WndDupCNV);

}  // namespace qt1cv
