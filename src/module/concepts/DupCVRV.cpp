// Qt1cv:DupCVRV, "Duplicación Variables Concepto de Convenios": copies the variables of the concept
// highlighted in the caller's concept list (the pattern, in the CPTV buffer) whose names lie in a
// range onto a target concept of the same agreement, offering to create the target when it does
// not exist. The window stays open for further copies; "Cancelar" closes it. The copy is one
// transaction: a copy that fails leaves the target as it was and says why.
#include <string>

#include "module/concepts/concepts.h"
#include "module/concepts/variable_copy.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/core/text.h"
#include "runtime/ui/event_pump.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

// Set when the control is built and again by ControlState on each refresh, so the two must share
// one text. A missing target is allowed because TakeCopy offers to have it created.
const char* kTargetNote = "Concepto que recibe las Variables - NO SE REQUIERE QUE EXISTA";

// Working values of one window, bound to its controls and changed by CopyWindow. Agreement and
// pattern are kept here as text because the CPTV buffer they came from moves to the target during
// a copy.
struct CopyData {
  std::string agreement;         // LOC:CONVENIO
  std::string pattern;           // LOC:CDGCPT
  std::string first, firstText;  // LOC:VRBINI, LOC:DSCVRBINI
  std::string last, lastText;    // LOC:VRBFNL, LOC:DSCVRBFNL
  std::string target;            // LOC:CPTSLD
  std::string progress;          // LOC:DSCPRC
};

// Text order, not numeric: "V9" comes after "V10" because "9" is greater than "1". Both sides are
// clipped, so trailing blanks do not count.
bool after(const std::string& a, const std::string& b) { return clip(a) > clip(b); }

// The pattern (or target) concept of the agreement read into the CPTV buffer.
bool readConcept(const std::string& agreement, const std::string& conceptCode) {
  // Replaces whatever the CPTV buffer held, including what the window's CPTV strings show. A
  // caller that reads the target must therefore read the pattern back afterwards.
  CPTV.clear();
  CPTV.CONVENIO = agreement;
  CPTV.CONCEPTO = conceptCode;
  return Access.CPTV.tryFetch(CPTV.CPTVLLAVE) == Level::Benign;
}

// Keeps the range ordered and the accept button in step with the three inputs, and runs the copy.
// The event handlers all work through the shared CVRV and CPTV buffers, so the order of reads
// matters.
class CopyWindow : public WindowManager {
 public:
  CopyWindow(Window& w, CopyData& d) : WindowManager(w, "Qt1cv:DupCVRV"), d_(d), pump_(&w), progress_(w, "?LOC:DSCPRC") {}

  void ControlState() {
    Window& w = window();
    w.setText("?String:Target", kTargetNote);
    w.enable("?loc:CptSld");
    for (const char* c : {"?loc:VrbIni", "?CallLookup", "?loc:VrbFnl", "?CallLookup:2", "?loc:VrbIni:Prompt", "?BtnAcp"})
      w.unhide(c);
    // Everything was unhidden just above, so this test alone decides whether the button stays: it
    // shows only while target, first and last are all filled.
    if (isBlank(d_.target) || isBlank(d_.last) || isBlank(d_.first)) w.hide("?BtnAcp");
    w.display();
  }

 protected:
  void OpeningRules() override { ControlState(); }

  Level TakeAccepted() override {
    Level l = WindowManager::TakeAccepted();
    if (accepted("?loc:VrbIni")) TakeBound(d_.first, "?loc:VrbIni", true);
    else if (accepted("?loc:VrbFnl")) TakeBound(d_.last, "?loc:VrbFnl", false);
    else if (accepted("?CallLookup")) TakeBoundButton(d_.first, true);
    else if (accepted("?CallLookup:2")) TakeBoundButton(d_.last, false);
    else if (accepted("?loc:CptSld")) ControlState();
    else if (accepted("?BtnAcp")) TakeCopy();
    return l;
  }

 private:
  // Points the CVRV buffer at one variable of the pattern concept, both as the key for the fetch
  // in TakeBound and as the starting record before the select runs.
  void primeVariable(const std::string& bound) {
    CVRV.clear();
    CVRV.CONCEPTO = d_.pattern;
    CVRV.CONVENIO = d_.agreement;
    CVRV.VARIABLE_ = bound;
  }

  // A bound typed: a variable of the pattern concept, or the one chosen in its select.
  void TakeBound(std::string& bound, const std::string& entry, bool first) {
    primeVariable(bound);
    // A blank bound that the entry does not require skips the fetch and goes on with the blank,
    // primed buffer. For the last bound, LastBound then sets it equal to a filled first one.
    if (!isBlank(bound) || window().required(entry)) {
      if (Access.CVRV.tryFetch(CVRV.CVRVLLAVE) != Level::Benign) {
        // Reached when the typed name is not a variable of the pattern. Leaving the select without
        // a choice returns the focus to the entry and skips the range adjustment below.
        if (Run(1, SelectRecord) != RequestCompleted) {
          window().select(entry);
          return;
        }
        bound = CVRV.VARIABLE_.clip();
      }
    }
    Reset();
    first ? FirstBound() : LastBound();
  }

  void TakeBoundButton(std::string& bound, bool first) {
    primeVariable(bound);
    if (Run(1, SelectRecord) == RequestCompleted) bound = CVRV.VARIABLE_.clip();
    Reset();
    first ? FirstBound() : LastBound();
  }

  // Takes the bound from the CVRV buffer, so it must run while that buffer still holds the chosen
  // variable. A first bound past the last pulls the last up: with last "V10", choosing "V30" gives
  // "V30" to "V30". A blank last bound is filled the same way.
  void FirstBound() {
    d_.first = CVRV.VARIABLE_.clip();
    if (after(d_.first, d_.last)) {
      d_.last = d_.first;
      d_.lastText = CVRV.DESCRIPCION.clip();
    }
    ControlState();
    // Set after ControlState has already displayed the window, hence the second display.
    d_.firstText = CVRV.DESCRIPCION.clip();
    window().display();
  }

  // Here too the last bound gives way, never the first: with first "V30", choosing "V10" as last
  // puts "V30" back, along with the first bound's description.
  void LastBound() {
    d_.last = CVRV.VARIABLE_.clip();
    d_.lastText = CVRV.DESCRIPCION.clip();
    if (after(d_.first, d_.last)) {
      d_.last = d_.first;
      d_.lastText = d_.firstText;
    }
    ControlState();
  }

  void TakeCopy() {
    if (isBlank(d_.target)) {
      message("Indique el Concepto que recibe las Variables", "Revise", Icon::Exclamation);
      window().select("?loc:CptSld");
      return;
    }
    progress_.set("");
    bool create = false;
    // The target is read before the pattern so that the CPTV buffer holds the pattern when the
    // copy starts. When found, the target code is taken over as the record has it.
    if (readConcept(d_.agreement, d_.target)) {
      d_.target = CPTV.CONCEPTO.clip();
    } else {
      int answer = message("Concepto " + d_.target + " No Existe - Lo Crea ?", "Duplicacion de Variables ",
                           Icon::Exclamation, MessageButton::Ok + MessageButton::No, MessageButton::Ok);
      // Any answer but Ok ends the copy and restores the pattern. Ok creates nothing yet; it only
      // passes the create flag to CopyVariables.
      if (answer != MessageButton::Ok) return readPatternAgain();
      create = true;
    }
    if (!readConcept(d_.agreement, d_.pattern)) {
      message("Concepto Patron No existe ", "Revise", Icon::Question);
      return;
    }
    progress_.set("Un momento por favor..... Duplicando");
    // The callback captures this window and lives in a local, so it ends with this call. Each
    // progress text also counts one row on the pump.
    VariableCopy copy{d_.agreement, d_.pattern, d_.first, d_.last, d_.target, create,
                      [this](const std::string& text) {
                        pump_.row();
                        progress_.set(text);
                      }};
    VariableCopyResult result = CopyVariables(copy);
    switch (result.outcome) {
      case VariableCopyResult::Outcome::Refused: break;  // the stop dialog has said why
      case VariableCopyResult::Outcome::Failed:
        progress_.set("Duplicación NO realizada");
        message(result.error, "Duplicacion de Variables ", Icon::Stop);
        break;
      case VariableCopyResult::Outcome::Copied:
        if (result.written > 0) progress_.set("Duplicación Finalizada");
        break;
    }
    // All three outcomes come here, so a further copy starts again from the pattern.
    readPatternAgain();
  }

  // Puts the pattern back in the CPTV buffer, which the heading strings of the window are bound
  // to, and redraws them.
  void readPatternAgain() {
    readConcept(d_.agreement, d_.pattern);
    window().display();
  }

  // Owned by DupCVRV, which declares it before the window and this manager so that it outlives
  // both.
  CopyData& d_;
  EventPump pump_;  // counts the rows of every copy of this window
  ProgressLine progress_;
};

}  // namespace

void DupCVRV() {
  CopyData d;
  // Must be read on entry, while the CPTV buffer still holds the concept highlighted by the
  // caller.
  d.agreement = CPTV.CONVENIO.clip();
  d.pattern = CPTV.CONCEPTO.clip();
  // The target starts out as the pattern's own code, ready to be edited.
  if (!isBlank(d.pattern)) d.target = d.pattern;

  Window w("Duplicación Variables Concepto de Convenios");
  w.setHelp("Qt1cv:DupCVRV");
  w.addSheet("?CurrentTab");
  const std::string tab = "?Tab:1";
  w.addTab(tab, "Parametros", "?CurrentTab");
  w.addString("?LOC:CONVENIO", Binding(d.agreement, 20), "@s20").in(tab);
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30").in(tab);
  w.add(ControlKind::String, "?String:Agreement", "Del Convenio :").in(tab);
  w.addString("?CPTV:CPTCNV", CPTV.CPTCNV, "@s4").in(tab);
  w.addString("?CPTV:DESCRIPCION", CPTV.DESCRIPCION, "@s60").in(tab);
  w.add(ControlKind::String, "?String:Payroll", "De Nomina :").in(tab);
  w.addString("?CPTV:CONCEPTO", CPTV.CONCEPTO, "@s4").in(tab);
  w.addGroup("?Group:From", "Desde").in(tab);
  w.addPrompt("?loc:VrbIni:Prompt", "Variable :", "?loc:VrbIni").in("?Group:From");
  w.addEntry("?loc:VrbIni", Binding(d.first, 20), "@s20").in("?Group:From").tip("Variable Final a Duplicar");
  w.addButton("?CallLookup", "...").in("?Group:From");
  w.addString("?LOC:DSCVRBINI", Binding(d.firstText, 40), "@s40").in("?Group:From");
  w.addGroup("?Group:To", "Hasta").in(tab);
  w.addEntry("?loc:VrbFnl", Binding(d.last, 20), "@s20").in("?Group:To").tip("Variable Final");
  w.addButton("?CallLookup:2", "...").in("?Group:To");
  w.addString("?LOC:DSCVRBFNL", Binding(d.lastText, 40), "@s40").in("?Group:To");
  w.addPrompt("?loc:CptSld:Prompt", "Concepto :", "?loc:CptSld").in(tab);
  w.addEntry("?loc:CptSld", Binding(d.target, 4), "@s4")
      .in(tab)
      .tip("Concepto del cual se desean duplicar las Variables");
  w.add(ControlKind::String, "?String:Target", kTargetNote).in(tab);
  w.addString("?LOC:DSCPRC", Binding(d.progress, 40), "@s40").in(tab);
  w.addButton("?BtnAcp", "Aceptar");
  w.addButton("?Cancel", "Cancelar");

  CopyWindow m(w, d);
  ModuleWindow furniture(m, /*minimumSize=*/true);
  m.addFile(Relate.CNV);
  m.addFile(Relate.CPTV);
  m.addFile(Relate.CVRV);
  m.addFile(Relate.CPT);
  m.setControlNames({"?loc:VrbIni", "?CallLookup", "?loc:VrbFnl", "?CallLookup:2", "?loc:CptSld", "?BtnAcp", "?Cancel"});
  m.AddItem("?Cancel", RequestCancelled);
  // The number must match the Run(1, SelectRecord) calls in TakeBound and TakeBoundButton.
  m.addCall(1, SlcCVRV);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:DUPCVRV@F", DupCVRV);

}  // namespace qt1cv
