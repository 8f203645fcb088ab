// Qt1cv:FactPaquet, "Proceso de Cierre de los Convenios": closes the agreement periods queued in
// GLO:QCNV by another module of the application. "Aceptar" runs the closing over the queue; the
// contract and period on the screen only help the user look; the run does not read them.
#include "module/calendars/calendars.h"
#include "module/calendars/closing_run.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "module/parameters/parameters.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/framework_services.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

class ClosingWindow : public WindowManager {
 public:
  explicit ClosingWindow(Window& w) : WindowManager(w, "Qt1cv:FactPaquet") {}

 protected:
  // Once the rights check passed (a user refused the closing changes nothing): the files, then
  // the export settings, then the totals and the closing date the window opens with.
  Level OpenFiles() override {
    if (Level l = WindowManager::OpenFiles(); l != Level::Benign) return l;
    settings_ = ClosingSettings::read();
    GLO.TREG = 0;
    GLO.REGCPT = 0;
    GLO.F_CIERRE = today();
    return Level::Benign;
  }

  Level TakeAccepted() override {
    Level l = WindowManager::TakeAccepted();
    if (accepted("?Button7")) pickClosingDate();
    else if (accepted("?CNVT:NROCONTRATO")) TakeContract();
    else if (accepted("?CallLookup")) TakeContractButton();
    else if (accepted("?GLO:ANO")) TakeYear();
    else if (accepted("?CallLookup:2")) TakeYearButton();
    else if (accepted("?Ok")) TakeRun();
    return l;
  }

 private:
  void pickClosingDate() {
    Update();
    GLO.F_CIERRE = framework().pickDate(GLO.F_CIERRE.get());
    window().display();
  }

  // The agreement of the contract on the screen into the CNV buffer (cleared when there is none).
  static void loadContractAgreement() {
    DisplayColumnLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, CNVT.NIT.clip());
  }

  // A contract found by its key is accepted directly; otherwise the contract list opens. The typed
  // number is saved first because the choice comes back through the same CNVT buffer. On a cancel
  // the number is put back, its entry is selected and CNV is not reloaded. A blank number that is
  // not required skips the search and goes straight to the reload.
  void TakeContract() {
    if (!isBlank(CNVT.NROCONTRATO.str()) || window().required("?CNVT:NROCONTRATO")) {
      std::string typed = CNVT.NROCONTRATO.str();
      if (Access.CNVT.tryFetch(CNVT.CNVTLLAVE) != Level::Benign) {
        if (Run(1, SelectRecord) != RequestCompleted) {
          CNVT.NROCONTRATO = typed;
          window().select("?CNVT:NROCONTRATO");
          return;
        }
      }
    }
    Reset();
    loadContractAgreement();
  }

  // Opens the list without trying the typed number first. The agreement is reloaded even after a
  // cancel, from the NIT that CNVT then holds.
  void TakeContractButton() {
    Update();
    if (Run(1, SelectRecord) == RequestCompleted) Reset(true);
    loadContractAgreement();
  }

  // The key takes its agreement from CNV and its year from the screen. When no period matches, the
  // period list opens, and from the chosen period this method copies back only the year.
  void TakeYear() {
    CPV.CONVENIO = CNV.CONVENIO.str();
    if (!isBlank(GLO.ANO.get()) || window().required("?GLO:ANO")) {
      CPV.ANO = GLO.ANO.get();
      if (Access.CPV.tryFetch(CPV.CPVLLAVE) != Level::Benign) {
        if (Run(2, SelectRecord) != RequestCompleted) {
          window().select("?GLO:ANO");
          return;
        }
        GLO.ANO = CPV.ANO.str();
      }
    }
    Reset();
  }

  void TakeYearButton() {
    Update();
    CPV.ANO = GLO.ANO.get();
    if (Run(2, SelectRecord) == RequestCompleted) GLO.ANO = CPV.ANO.str();
    Reset(true);
  }

  void TakeRun() {
    Update();
    // The lock lasts only for this count; it is released before closePeriods, which locks the
    // queue itself at each access.
    if (GLO.QCNV.lock()->records() == 0) {
      message("Diligencie campos de la Pantalla", "Atencion", Icon::Question);
      return;
    }
    closePeriods(settings_);
    window().display();
  }

  ClosingSettings settings_;
};

// The policy's totals, shown as their pictures give them.
Binding shownReal(SharedReal& value, const char* picture) {
  // The picture is parsed once and kept in the lambda, while the value is captured by reference
  // and read at each evaluation, so it must outlive the control.
  return Binding::computed([&value, p = Picture::parse(picture)] { return p.formatNumber(value.get()); });
}

void buildWindow(Window& w) {
  w.setHelp("Qt1cv:FactPaquet");
  w.setIcon("LIQUIDAR.ICO");
  w.addSheet("?CurrentTab");
  const std::string tab = "?Tab:1";
  w.addTab(tab, "General", "?CurrentTab");
  addPromptedEntry(w, "Fecha de Cierre :", "?GLO:F_CIERRE", GLO.F_CIERRE, "@d6.", tab);
  w.addButton("?Button7", "C").in(tab);
  addPromptedEntry(w, "Nro Contrato :", "?CNVT:NROCONTRATO", CNVT.NROCONTRATO, "@s40", tab);
  w.addButton("?CallLookup", "...").in(tab);
  w.addString("?CNVT:NIT", CNVT.NIT, "@s20").in(tab);
  addPromptedEntry(w, "Periodo: ", "?GLO:ANO", GLO.ANO, "@s4", tab);
  w.addEntry("?GLO:MES", GLO.MES, "@s2").in(tab);
  w.addEntry("?GLO:PRD", GLO.PRD, "@s2").in(tab);
  w.addButton("?CallLookup:2", "...").in(tab);
  w.addString("?GLO:NMBEMP", GLO.NMBEMP, "@s35").in(tab);
  w.addString("?GLO:DSCCPT", GLO.DSCCPT, "@s35").in(tab);
  w.addProgress("?GLO:TREG", 0, 1000).bind(GLO.TREG).in(tab);
  w.addProgress("?GLO:REGCPT", 0, 1000).bind(GLO.REGCPT).in(tab);
  w.addString("?GLO:HRAINI", GLO.HRAINI, "@T6").in(tab);
  w.addString("?GLO:HRAFNL", GLO.HRAFNL, "@T6").in(tab);
  w.add(ControlKind::String, "?String:Elapsed", "Tiempo de Proceso :").in(tab);
  w.addString("?GLO:HRATTL", GLO.HRATTL, "@T4_B").in(tab);
  w.addString("?GLO:NUMERO", GLO.NUMERO, "@T4_B");
  w.addString("?GLO:HORAS", shownReal(GLO.HORAS, "@n8b"), "");
  w.addString("?GLO:VARIABLE", shownReal(GLO.VARIABLE, "@n8b"), "");
  w.addString("?GLO:VALORES", shownReal(GLO.VALORES, "@n9b"), "");
  w.addButton("?Ok", "Aceptar");
  w.addButton("?Cancel", "Salir");
  w.addButton("?Help", "Ayuda");
}

}  // namespace

void FactPaquet() {
  Window w("Proceso de Cierre de los Convenios");
  buildWindow(w);
  ClosingWindow m(w);
  ModuleWindow furniture(m, /*minimumSize=*/true);
  // Every file the closing policies may use is open while the window is: the window itself reads
  // only CNV, CPV, CNVT, RRU and PLT.
  for (RelationManager* file : {&Relate.ACEC, &Relate.CAD, &Relate.CFTP, &Relate.CNVT, &Relate.IPF, &Relate.RLP,
                                &Relate.RRU, &Relate.VSV, &Relate.WDUM, &Relate.PLT, &Relate.CNV, &Relate.CPV,
                                &Relate.QTC, &Relate.FCT, &Relate.FCTI, &Relate.TRF, &Relate.CVRV, &Relate.CPT,
                                &Relate.PRO, &Relate.IPFR, &Relate.EPR, &Relate.CCOV, &Relate.CPTV, &Relate.CUGH,
                                &Relate.MVM})
    m.addFile(*file);
  m.setControlNames({"?GLO:F_CIERRE", "?Button7", "?CNVT:NROCONTRATO", "?CallLookup", "?GLO:ANO", "?GLO:MES",
                     "?GLO:PRD", "?CallLookup:2", "?Cancel", "?Help", "?Ok"});
  m.AddItem("?Cancel", RequestCancelled);
  m.addCall(1, BrwCNVT);
  m.addCall(2, BrwCPV);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:FACTPAQUET@F", FactPaquet);

}  // namespace qt1cv
