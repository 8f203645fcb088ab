// Qt1cv:BrwCNVCPV, "Convenios de Facturacion": the agreements, as the lookup of the period form
// and of the assignment form from the employee, with insert, change and delete through the
// agreement form (procedure 1). With the configuration variable Qtcv:CnvPorCco switched on
// ("S"), it lists only the agreements that the structure codes (CCOV) tie to the cost centre of
// the employee in the EMP buffer; the database applies that condition as the list pages.
#include <string>

#include "module/agreements/agreement_list.h"
#include "module/agreements/agreements.h"
#include "module/calendars/calendars.h"
#include "module/frame/exports.h"
#include "module/frame/module_window.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "runtime/core/text.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

class AgreementLookupWindow : public WindowManager {
 public:
  explicit AgreementLookupWindow(Window& window) : WindowManager(window, "Qt1cv:BrwCNVCPV") {}
  void setAgreements(BrowseClass& agreements) { agreements_ = &agreements; }

 protected:
  // Qtcv:CnvPorCco is read once the window is open; only its first character counts.
  void OpeningRules() override {
    std::string value = LEERVSV("Qtcv:CnvPorCco", 0, "Filtrar Convenios por Ccosto", "Alfanumerica", "N");
    byCostCentre_ = !value.empty() && value[0] == 'S';
  }
  void SetAlerts() override {
    WindowManager::SetAlerts();
    ApplyCostCentreFilter();
  }

 private:
  // The agreements tied to the employee's cost centre by a structure code of level "CCOSTO"
  // (compared without regard to case, as the relations spell it "Ccosto").
  void ApplyCostCentreFilter() {
    std::string costCentre = EMP.CCOSTO.clip();
    if (!byCostCentre_ || isBlank(costCentre) || !agreements_) return;
    agreements_->SetSqlFilter(
        SqlText(" CONVENIO IN(SELECT DISTINCT CONVENIO FROM CCOV WHERE  UPPER(INDICETRC) = UPPER(") +
        FNSQLFMT("CCOSTO") + ") AND CODIGO = " + FNSQLFMT(costCentre) + ")");
    Reset(true);
  }

  BrowseClass* agreements_ = nullptr;
  bool byCostCentre_ = false;
};

}  // namespace

void BrwCNVCPV() {
  Window w("Convenios de Facturacion");
  w.setHelp("Qt1cv:BrwCNVCPV");
  w.addList("?Browse:1", shortAgreementColumns());
  addAgreementTabs(w, "Convenio :", "Descripción :");
  addBrowseButtons(w);

  AgreementLookupWindow m(w);
  ModuleWindow furniture(m, /*minimumSize=*/false);
  m.addFile(Relate.CCOV);
  m.addFile(Relate.EMP);
  m.setControlNames({"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CNV:CONVENIO", "?CNV:DESCRIPCION",
                     "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, frmCNV);

  BrowseClass b(m, "?Browse:1", Access.CNV);
  m.setAgreements(b);
  b.SetSelectControl("?Select:2");
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  b.SetUpdateProcedure(1);
  addAgreementOrders(b);
  addShortAgreementFields(b);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWCNVCPV@F", BrwCNVCPV);

}  // namespace qt1cv
