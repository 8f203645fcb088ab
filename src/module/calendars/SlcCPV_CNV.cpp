// Qt1cv:SlcCPV_CNV, "Convenios de Facturacion": every agreement, and below them the periods of
// the highlighted one, which follow the agreement list as it moves. Called to select, the
// agreements' "&Seleccionar" answers an agreement (CNV buffer) and the periods' one a period (CPV
// buffer). Started from the module frame's menu it only shows: the agreements' select button is
// hidden and the periods' one disabled.
#include "module/agreements/agreement_list.h"
#include "module/calendars/calendars.h"
#include "module/calendars/period_list.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

// The periods' select button is disabled, not hidden, when the window is not selecting.
class AgreementPeriodsWindow : public WindowManager {
 public:
  using WindowManager::WindowManager;

 protected:
  void OpeningRules() override {
    if (request() == SelectRecord) return;
    window().unhide("?Select");
    window().disable("?Select");
  }
};

void agreementControls(Window& w) {
  w.addList("?Browse:1", shortAgreementColumns());
  addAgreementTabs(w, "Convenio :", "Descripción :");
  w.addButton("?Select:2", "&Seleccionar");
}

void periodControls(Window& w) {
  w.addSheet("?Sheet:Periodos");
  w.addTab("?Tab:Periodos", "Periodos", "?Sheet:Periodos");
  addPeriodEntries(w, "?Tab:Periodos");
  w.addList("?List", periodColumns("Periodo", {{"Descripcion", "", "@s30", 30},
                                               {"Mensaje", "", "@s60", 60},
                                               {"Fecha Inicial", "", "@d6.", 10},
                                               {"Fecha Final", "", "@d6.", 10}}))
      .in("?Tab:Periodos");
  w.addButton("?Select", "&Seleccionar").in("?Tab:Periodos");
}

}  // namespace

void SlcCPV_CNV() {
  Window w("Convenios de Facturacion");
  w.setHelp("Qt1cv:SlcCPV_CNV");
  agreementControls(w);
  periodControls(w);
  w.addButton("?Close", "Salir");
  w.addButton("?Help", "Ayuda");

  AgreementPeriodsWindow m(w, "Qt1cv:SlcCPV_CNV");
  ModuleWindow furniture(m, /*minimumSize=*/false);
  m.addFile(Relate.CNV);
  m.setControlNames({"?Select:2", "?CNV:CONVENIO", "?CNV:DESCRIPCION", "?Close", "?Help", "?CPV:ANO", "?CPV:MES",
                     "?CPV:PERIODO", "?Select"});
  m.AddItem("?Close", RequestCancelled);

  BrowseClass agreements(m, "?Browse:1", Access.CNV);
  agreements.SetSelectControl("?Select:2");
  addAgreementOrders(agreements);
  addShortAgreementFields(agreements);

  BrowseClass periods(m, "?List", Access.CPV);
  periods.SetSheet("?Sheet:Periodos");
  periods.SetSelectControl("?Select");
  periods.AddSortOrder(CPV.CPVLLAVE);
  periods.AddRange(CPV.CONVENIO, CNV.CONVENIO);  // the highlighted agreement
  periods.AddEntryLocator("?CPV:ANO");
  for (Field* f : {&CPV.ANO, &CPV.MES, &CPV.PERIODO, &CPV.DESCRIPCION, &CPV.MENSAJE, &CPV.F_INI, &CPV.F_FIN})
    periods.AddField(*f);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:SLCCPV_CNV@F", SlcCPV_CNV);

}  // namespace qt1cv
