// The window and the shared handling of the two period forms ("Registro de Calendarios de
// Proceso"): three tabs of entries, the date buttons, the month and period handling, the action
// text. One form shows the agreement above the tabs and edits the payroll state; the other takes
// the agreement as an entry with its lookup.
#pragma once
#include "runtime/ui/form/form_manager.h"
#include "runtime/ui/window.h"

namespace qt1cv {

enum class PeriodFormKind {
  OfAgreement,    // the agreement shown above the tabs, the payroll state edited
  AgreementEntry  // the agreement an entry ("Convenio :") with its "..." button
};

// The controls of the window, in window order.
void addPeriodFormControls(Window& window, PeriodFormKind kind);

// The form manager of both forms: the date buttons, the month and period handling and the
// action text; on opening it reads the general parameters (VSY) and, for the form of one
// agreement, the agreement of the period into the CNV buffer (blank when CNV does not hold it).
class PeriodForm : public FormManager {
 public:
  PeriodForm(Window& window, std::string procedureName, PeriodFormKind kind);

 protected:
  void OpeningRules() override;

 private:
  PeriodFormKind kind_;
};

}  // namespace qt1cv
