// Qt1cv:WinCNV, "Datos Complementarios del Convenio": the hub of the agreement in the CNV buffer.
// One button each opens the agreement's concepts, calendars, administrative structure and
// employees on this thread; the hub is refreshed when each returns. The concepts button is off
// when the hub opens while a concept form is looking up its agreement (the hub was reached from
// that lookup).
#include "module/agreements/agreements.h"
#include "module/calendars/calendars.h"
#include "module/concepts/concepts.h"
#include "module/employees/employees.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

class Hub : public WindowManager {
 public:
  using WindowManager::WindowManager;

 protected:
  void OpeningRules() override {
    window().enable("?Button2");
    if (CptvAgreementLookupActive.get() == 1) window().disable("?Button2");
  }
};

}  // namespace

void WinCNV() {
  Window w("Datos Complementarios del Convenio");
  w.setHelp("Qt1cv:WinCNV");
  w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20");
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30");
  w.addButton("?Button2", "Conceptos por Convenio");
  w.addButton("?Button1", "Calendarios por Convenios");
  w.addButton("?Button5", "Estructura AdMinistrativa");
  w.addButton("?Button1:2", "Gestion de Convenios");
  w.hide("?Button1:2");
  w.disable("?Button1:2");
  w.addButton("?Button3", "Empleados por Convenio");
  w.addButton("?Close", "&Salir");

  Hub m(w, "Qt1cv:WinCNV");
  FixedModuleWindow furniture(m);
  m.addFile(Relate.CNV);
  m.setControlNames({"?Button1", "?Button2", "?Button1:2", "?Button5", "?Button3", "?Close"});
  m.AddItem("?Close", RequestCancelled);
  m.addButtonCall("?Button2", BrwCPTVcnv);
  m.addButtonCall("?Button1", BrwCPVCVN);
  m.addButtonCall("?Button5", BrwCCOVCnv);
  m.addButtonCall("?Button3", BrwEmpv);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:WINCNV@F", WinCNV);

}  // namespace qt1cv
