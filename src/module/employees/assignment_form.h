// What the three forms of an employee's assignment share: the assignment seen from the agreement
// (Qt1cv:FrmEmpv), from the employee (Qt1cv:FrmEmpvCNV) and the rotation record (Qt1cv:FrmEMPZ).
// Each edits a record with the assignment's fields (EMPV or EMPZ); this family gives them
//  - the module's translator and error manager, and "?Cancel" as the cancel button;
//  - the structure cascade: a structure code accepted fills the codes that depend on it, from the
//    company's dependencies between codes (DTUP), in one pass (the rotation form) or counting
//    first and filling only when one dependant is found (the assignment forms);
//  - the structure entries: the level's code checked through GLO:QCL, then the cascade, and for
//    the department the check that it equals the agreement (QTCV:VALIDACNV = "D");
//  - the priming of a new or re-activated record from the employee master and the salary
//    history, with the warning when the master lacks required data;
//  - at completion: a retired record made active again is primed again, and the department is
//    checked again after that priming, so it is never saved unchecked.
//
//   AssignmentForm form(w, "Qt1cv:FrmEMPZ", Relate.EMPZ, EMPZ, Cascade::OnePass);
//   form.addStructureEntry({.entry = "?EMPZ:DPTO", .button = "?Button10", .field = EMPZ.DPTO, .level = "Depto",
//                           .departmentCheck = true});
//   form.primeWith(CopyFromEmployeeInAgreement, "?EMPZ:CONVENIO");
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "module/concepts/structure_levels.h"
#include "platform/datamodule/files/assignment.h"
#include "runtime/ui/form/form_manager.h"

namespace qt1cv {

enum class Cascade { OnePass, Counting };

// One structure entry of a form and its "..." button, built with designated initialisers.
struct StructureEntry {
  std::string entry;              // "?EMPZ:DPTO"
  std::string button = {};        // "?Button10"; blank when it has none
  Field& field;
  std::string level = {};         // the level checked through GLO:QCL ("Depto", "SUBGRUPO"); blank: none
  std::string cascadeLevel = {};  // the parent level of its cascade; blank: no cascade
  std::string buttonLevel = {};   // the level its button looks up, when not `level`
  bool departmentCheck = false;   // the entry (not its button) checks it equals the agreement
};

// SetStructureFieldFromDependency: the dependent code of the DTUP row in the buffer into the
// field of its level (names compared without regard to case); false when no field matches.
bool SetStructureFieldFromDependency(AssignmentFields& target);

// True when the employee master in the EMP buffer lacks one of the data the priming requires.
bool EmployeeMasterIncomplete();

// The employee's salary in the salary history (O_CNSHSL, the HSL buffer), 0 when it holds none.
double historySalary();

// The employee's data of an assignment record (DATO_EMP to CLASE_EMP, the fields it shares with
// the employee master) from the master in the EMP buffer.
void CopyEmployeeData(AssignmentFields& target);

// The copy routines of the priming. Both set F_FIN to 31/12/9999.
// The rotation record from the employee's assignment in the EMPV buffer (fields by name).
void CopyFromEmployeeInAgreement(AssignmentFields& target);
// An assignment from the employee master in the EMP buffer.
void CopyFromEmployeeMaster(AssignmentFields& target);

// The numeric value of a number held as text: blank is 0; nullopt when it is not a number.
std::optional<double> numericValue(const std::string& text);

// The "..." buttons of the structure tab of the employee-side and rotation forms.
struct StructureTabButtons {
  std::string department, area, costCentre, division;
};

// An entry of a date under its prompt, with its "C" button.
void addDateEntry(Window& w, const std::string& prompt, const std::string& entry, Field& date,
                  const std::string& button, const std::string& tab);
// The sheet ?CurrentTab of the employee-side and rotation forms with its tab "General"
// (kGeneralTab), which starts with the employee's code and display name (GLO:NMBEMP as it stands).
inline const std::string kGeneralTab = "?Tab:1";
void addGeneralTab(Window& w);
// The tab "Estructura Administrativa" (?Tab:2) of the employee-side and rotation forms
// ("?EMPZ:DPTO" for the prefix "EMPZ"), then the buttons "&Aceptar", "&Cancelar" and "A&yuda"
// below the sheet.
void addStructureTab(Window& w, AssignmentFields& r, const std::string& prefix, const StructureTabButtons& buttons);

class AssignmentForm : public FormManager {
 public:
  AssignmentForm(Window& window, std::string procedure, RelationManager& primary, AssignmentFields& record,
                 Cascade cascade, StructureLevelSettings levels = {});

  AssignmentFields& record() const { return record_; }
  StructureLevels& levels() { return levels_; }

  // A structure entry: its check, its cascade, its department check, and its button.
  void addStructureEntry(StructureEntry entry);
  // The handling of the tab of addStructureTab: the department (checked against the agreement),
  // the area, the cost centre and the division (checked as `divisionLevel`) with their cascades,
  // and the trade checked through lookup `tradeCall` (COMUN:BRWOFI), cascading as "Oficio".
  void addStructureTabHandling(const std::string& prefix, const StructureTabButtons& buttons, int tradeCall,
                               const std::string& divisionLevel);
  // A control whose accepting (a lookup's entry or button, once it took a code) starts the
  // cascade of `level` on `field`.
  void cascadeOn(const std::string& control, std::string level, Field& field);
  // The priming of a new record (run by PrimeFields) and of a re-activated one (at completion),
  // with its copy routine; the warning of an incomplete master puts the focus on `focus`.
  void primeWith(std::function<void(AssignmentFields&)> copy, std::string focus);
  // ReloadStructureLevels once the window is open (the assignment forms; the rotation form uses
  // the levels an earlier form loaded).
  void reloadLevelsWhenOpened() { reloadLevels_ = true; }
  // The department entry checked against the agreement (QTCV:VALIDACNV read at the opening).
  void checkDepartment(std::string control);

  // ApplyStructureDependencies with GLO:INDICE = `level` and LOC:Codigo = `code`.
  void ApplyStructureDependencies(const std::string& level, const std::string& code);
  // CheckDeptEqualsAgreement: false when the warning was shown (the focus is on the department).
  bool CheckDeptEqualsAgreement();
  // PrimeFromEmployee.
  void PrimeFromEmployee();

  // LOC:EstadoAnterior and LOC:ValidaCnv.
  const std::string& previousState() const { return previousState_; }
  const std::string& validaCnv() const { return validaCnv_; }

 protected:
  void OpeningRules() override;
  void PrimeFields() override;
  Level TakeCompleted() override;

 private:
  bool TakeStructureEntry(const StructureEntry& e);
  void TakeStructureButton(const StructureEntry& e);
  // One statement over DTUP, in key order; `row` for each row read.
  void ReadDependencies(const std::string& level, const std::string& code, const std::function<void()>& row);

  AssignmentFields& record_;
  Cascade cascade_;
  StructureLevels levels_;
  std::function<void(AssignmentFields&)> copy_;
  std::string primeFocus_;
  std::string departmentControl_;
  std::string previousState_;
  std::string validaCnv_;
  bool reloadLevels_ = false;
};

}  // namespace qt1cv
