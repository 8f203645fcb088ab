// Qt1cv:FrmEmpv, "Registro de Empleados por Convenio": an employee's assignment to the agreement in
// the CNV buffer, from the agreement's side. The employee entered for a new assignment gives it
// the master's data and the salary of the salary history or, with Qtcv:BusSalOSA = "O", of the
// trade-salary table converted by the payroll type's factors. Contract type and labour relation
// show or hide the contract's expiry date and the benefit factor.
#include "module/employees/assignment_form.h"
#include "module/employees/employee_forms.h"
#include "module/frame/exports.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/siblings/lookups.h"
#include "runtime/core/text.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/message_box.h"

namespace qt1cv {

namespace {

// The two tab names are given both to addTab and to the controls placed on each tab, so
// addWindowControls has a single spelling of each.
const char* kGeneral = "?Tab:1";
const char* kMore = "?Tab:2";

// The levels whose "..." shows only when the company uses them, with the master's code of each.
struct LevelButton {
  // Compared with the loaded level's INDICE without regard to case, so "SubGrupo" here matches
  // "SUBGRUPO" there.
  const char* level;
  const char* button;
  // A reference to the field in the shared EMP buffer, so the code is read when a level is loaded,
  // from whichever employee EMP holds then.
  Field& masterCode;
};
// Built at the first call and kept; levelSettings walks it once to hide the buttons and again for
// each level loaded. A level missing from this table never has its button hidden or shown by the
// form.
const std::vector<LevelButton>& levelButtons() {
  static const std::vector<LevelButton> buttons{
      {"Nivel", "?Button18", EMP.NIVEL},         {"Grupo", "?Button16", EMP.GRUPO},
      {"SubGrupo", "?Button17", EMP.SUBGRUPO},   {"Ubicacion", "?Button19", EMP.UBICACION},
      {"Division", "?Button22", EMP.DIVISION},   {"Subdivision", "?Button23", EMP.SUBDIVISION},
      {"Proyecto", "?Button24", EMP.PROYECTO}};
  return buttons;
}

// The trade salary converted to the payroll type's period, when the trade-salary table has one
// above 0 for the employee's trade (and union relation, when the trade's salaries differ by it)
// and the payroll type has a first factor; nullopt otherwise.
std::optional<double> tradeSalary() {
  // The trade comes from the EMP buffer, not from what is typed in the assignment. Its row is read
  // first because INDSALARIO decides how the salary row is sought.
  DisplayColumnLookup(Access.OFI, OFI.OFILLAVE, OFI.OFICIO, EMP.OFICIO.clip());
  // Clearing leaves REL_SINDICAL blank for a trade whose salary does not depend on the union
  // relation; otherwise a relation left from an earlier read would take part in the search.
  OSA.clear();
  OSA.OFICIO = EMP.OFICIO.clip();
  if (upper(OFI.INDSALARIO.clip()) == upper("Rel_SINDICAL")) OSA.REL_SINDICAL = EMP.REL_SINDICAL.clip();
  // The salary is looked at only after a successful read. A row with 0 or less counts as no trade
  // salary, so the caller keeps the history's.
  if (Access.OSA.tryFetch(OSA.OSALLAVE) != Level::Benign || OSA.SALARIO.num() <= 0) return std::nullopt;
  // Read only once there is a salary to convert; the three factors below belong to the payroll
  // type of the master, not to the one entered in the assignment.
  DisplayColumnLookup(Access.TNM, TNM.TNMLLAVE, TNM.TIPO, EMP.TIPO_NOM.clip());
  // A payroll type without a row or a first factor cannot convert: the history's salary stays.
  if (TNM.FACTOR1.num() == 0) return std::nullopt;
  // Divides by the first factor, then multiplies by the other two. With a salary of 3,000,000 and
  // factors 30, 1 and 15: 3,000,000 / 30 = 100,000, times 1, times 15 = 1,500,000. The test above
  // keeps the divisor from being 0.
  return OSA.SALARIO.num() / TNM.FACTOR1.num() * TNM.FACTOR2.num() * TNM.FACTOR3.num();
}

// Adds to AssignmentForm the rules of this window that depend on the shared buffers EMP, CTB, VSY
// and NOM. The public methods are run by the handlers FrmEmpv registers on the controls;
// OpeningRules and TakeCompleted are overrides that do their own part and then hand over to the
// base class.
class AgreementSideForm : public AssignmentForm {
 public:
  // The level settings are taken by value and moved to the base; their callbacks refer to the same
  // window, which must therefore outlive the form.
  AgreementSideForm(Window& w, StructureLevelSettings levels)
      : AssignmentForm(w, "Qt1cv:FrmEmpv", Relate.EMPV, EMPV, Cascade::Counting, std::move(levels)) {}

  // CopyFromEmployeeMaster of this form: the master's data, its seniority date also as the start,
  // and the salary.
  void CopyFromEmployeeMaster() {
    // On a change the assignment keeps its own dates, data and salary even when the employee entry
    // is accepted again.
    if (request() != InsertRecord) return;
    // Everything is copied from the EMP buffer without a read here, so EMP must already hold the
    // chosen employee when this runs.
    EMPV.F_INI = EMP.F_ANTIGUEDAD.lng();
    EMPV.F_ANTIGUEDAD = EMP.F_ANTIGUEDAD.lng();
    CopyEmployeeData(EMPV);
    // The history's salary goes in first as the fallback; the trade salary replaces it only when
    // the setting is "O", in either case, and tradeSalary finds a value.
    EMPV.SALARIO = historySalary();
    if (upper(clip(busSalOsa_)) == "O")
      if (std::optional<double> salary = tradeSalary()) EMPV.SALARIO = *salary;
    window().display();
  }

  // Shows the expiry date, its prompt and its button first and hides them again only for a
  // contract type marked "N". Starting from the visible state lets the date come back when the
  // user moves from a type that does not expire to one that does.
  void ApplyContractTypeRule() {
    for (const char* c : {"?EMPV:F_VCMT_CONTR", "?EMPV:F_VCMT_CONTR:Prompt", "?Button11"}) window().unhide(c);
    // With CTB cleared, IND_VENCE is no longer "N", so a blank contract type leaves the expiry
    // date on view.
    if (isBlank(EMPV.TP_CONTR.str())) CTB.clear();  // no contract type: no rule of the one read last
    if (CTB.IND_VENCE.clip() != "N") return;
    // The date is emptied before it is hidden, so that no expiry date the user cannot see stays in
    // the assignment.
    EMPV.F_VCMT_CONTR = 0;
    for (const char* c : {"?EMPV:F_VCMT_CONTR", "?EMPV:F_VCMT_CONTR:Prompt", "?Button11"}) window().hide(c);
    window().display();
  }

  // Starts from hidden and optional, then shows and requires the factor only when the labour
  // relation equals the one in VSY. Say VSY holds relation "A" and factor 50: choosing "A" with
  // factor 0 fills in 50, and a typed 30 is kept. Moving to "B" sets 0, so returning to "A" gives
  // 50, not 30.
  void ApplyBenefitFactorRule() {
    Window& w = window();
    // The requirement is dropped together with the entry; a hidden entry still required would ask
    // for a value the user has no way to type.
    w.setRequired("?EMPV:FACT_PREST", false);
    w.hide("?EMPV:FACT_PREST");
    w.hide("?EMPV:FACT_PREST:Prompt");
    if (EMPV.REL_LABORAL.clip() != VSY.REL_LABORAL.clip()) {
      EMPV.FACT_PREST = 0.0;
    } else {
      w.setRequired("?EMPV:FACT_PREST", true);
      w.unhide("?EMPV:FACT_PREST");
      w.unhide("?EMPV:FACT_PREST:Prompt");
      // Only a factor of 0 is replaced, so one already entered or saved survives the rule.
      if (EMPV.FACT_PREST.num() == 0) EMPV.FACT_PREST = VSY.FACT_PREST.num();
    }
    Reset();
  }

  // The payroll type accepted: checked with the class (not during the accept-all pass), then
  // the class taken from the payroll chosen.
  void TakePayrollType() {
    // Set before the fetch because type and class are sought together, and because
    // TakePayrollClass later copies NOM.CLASE back into the assignment.
    NOM.CLASE = EMPV.CLASE_NOM.clip();
    // A blank type is checked only when the entry is required. During the accept-all pass neither
    // the fetch nor the selection list runs.
    if (!acceptingAll() && (!isBlank(EMPV.TIPO_NOM.str()) || window().required("?EMPV:TIPO_NOM"))) {
      NOM.TIPO = EMPV.TIPO_NOM.clip();
      if (Access.NOM.tryFetch(NOM.NOMLLAVE) != Level::Benign) {
        // Call 6 is the sixth row of the table in addLookups, the payroll list. If the user leaves
        // it without choosing, the cursor returns to the type and the class stays as it was, since
        // TakePayrollClass is not reached.
        if (Run(6, SelectRecord) != RequestCompleted) {
          selectField("?EMPV:TIPO_NOM");
          return;
        }
        EMPV.TIPO_NOM = NOM.TIPO.clip();
      }
    }
    TakePayrollClass();
  }

  // Unlike TakePayrollType, the button opens the list without first testing whether the current
  // pair exists; class and type are put in NOM beforehand.
  void TakePayrollButton() {
    Update();
    NOM.CLASE = EMPV.CLASE_NOM.clip();
    NOM.TIPO = EMPV.TIPO_NOM.clip();
    if (Run(6, SelectRecord) == RequestCompleted) EMPV.TIPO_NOM = NOM.TIPO.clip();
    TakePayrollClass();
  }

 protected:
  // NOM is loaded with the assignment's payroll before the base class applies its own opening
  // rules.
  void OpeningRules() override {
    NOM.clear();
    NOM.TIPO = EMPV.TIPO_NOM.clip();
    NOM.CLASE = EMPV.CLASE_NOM.clip();
    // A failed read empties the whole buffer, the search values included, so the window does not
    // show the description of some other payroll.
    if (Access.NOM.tryFetch(NOM.NOMLLAVE) != Level::Benign) NOM.clear();
    // Read once per opening and kept in busSalOsa_; a change to the setting while the form is open
    // is not noticed.
    busSalOsa_ = LEERVSV("Qtcv:BusSalOSA", 0, "Buscar salarios del OSA", "Alfanumerica", "");
    AssignmentForm::OpeningRules();
  }

  // A blank payroll class is taken from the master; without one there either, a warning, and the
  // assignment is saved all the same.
  Level TakeCompleted() override {
    if (isBlank(EMPV.CLASE_NOM.str())) {
      // The master is read again by the assignment's own employee, because on a change
      // CopyFromEmployeeMaster copies nothing and EMP need not hold this employee.
      DisplayColumnLookup(Access.EMP, EMP.EMPLLAVE, EMP.EMPLEADO, EMPV.EMPLEADO.clip());
      EMPV.CLASE_NOM = EMP.CLASE_NOM.clip();
    }
    if (isBlank(EMPV.CLASE_NOM.str())) message("Empleado sin clase de Nomina", "Atencion", Icon::Information);
    // Comes last so that a class filled in above is already in the buffer when the base class
    // completes the form.
    return AssignmentForm::TakeCompleted();
  }

 private:
  // Relies on the caller having set NOM.CLASE, either from the assignment or through the row
  // chosen in the payroll list.
  void TakePayrollClass() {
    Reset();
    EMPV.CLASE_NOM = NOM.CLASE.clip();
    window().display();
  }

  // Filled by OpeningRules; CopyFromEmployeeMaster trims it and ignores case, and any value other
  // than "O" means the salary history alone.
  std::string busSalOsa_;  // LOC:BusSalOSA
};

// Adds an entry with its "..." button. The button does nothing by itself: its name ties it to the
// lookup, structure entry or handler registered in FrmEmpv, and a misspelt name is not caught by
// the compiler.
void addCode(Window& w, const std::string& prompt, const std::string& entry, Field& code, const std::string& picture,
             const std::string& button, const std::string& tab) {
  addPromptedEntry(w, prompt, entry, code, picture, tab);
  w.addButton(button, "...").in(tab);
}

// Builds the controls before the form exists. Entries are bound to the EMPV buffer, while the
// description strings beside them show the buffers of the looked-up files.
void addWindowControls(Window& w) {
  w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20");
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30");
  w.add(ControlKind::String, "?String:BusSalOSA", "Qtcv:BusSalOSA - Busque el salario del OSA -  O");
  w.addSheet("?CurrentTab");
  w.addTab(kGeneral, "General", "?CurrentTab");
  addCode(w, "Empleado :", "?EMPV:EMPLEADO", EMPV.EMPLEADO, "@s12", "?CallLookup", kGeneral);
  addDateEntry(w, "Fecha Inicial :", "?EMPV:F_INI", EMPV.F_INI, "?Button5", kGeneral);
  addDateEntry(w, "Fecha Final :", "?EMPV:F_FIN", EMPV.F_FIN, "?Button6", kGeneral);
  addPromptedEntry(w, "Estado :", "?EMPV:ESTADO", EMPV.ESTADO, "@s1", kGeneral);
  addDateEntry(w, "Fecha de Retiro :", "?EMPV:F_RETIRO", EMPV.F_RETIRO, "?Button7", kGeneral);
  addDateEntry(w, "Fecha de Antiguedad :", "?EMPV:F_ANTIGUEDAD", EMPV.F_ANTIGUEDAD, "?Button8", kGeneral);
  addCode(w, "Tipo de Contrato :", "?EMPV:TP_CONTR", EMPV.TP_CONTR, "@s2", "?CallLookup:3", kGeneral);
  addDateEntry(w, "Fecha Vencimiento del Contrato :", "?EMPV:F_VCMT_CONTR", EMPV.F_VCMT_CONTR, "?Button11", kGeneral);
  addCode(w, "Area :", "?EMPV:AREA", EMPV.AREA, "@s20", "?Button29", kGeneral);
  w.addString("?ARE:DESCRIPCION", ARE.DESCRIPCION, "@s30").in(kGeneral);
  addCode(w, "Oficio :", "?EMPV:OFICIO", EMPV.OFICIO, "@s12", "?CallLookup:5", kGeneral);
  w.addString("?OFI:DESCRIPCION", OFI.DESCRIPCION, "@s30").in(kGeneral);
  addCode(w, "Departamento :", "?EMPV:DPTO", EMPV.DPTO, "@s20", "?Button32", kGeneral);
  w.addString("?DPT:DESCRIPCION", DPT.DESCRIPCION, "@s30").in(kGeneral);
  addCode(w, "Centro de Costo :", "?EMPV:CCOSTO", EMPV.CCOSTO, "@s20", "?Button31", kGeneral);
  w.addString("?CCO:DESCRIPCION", CCO.DESCRIPCION, "@s30").in(kGeneral);
  addCode(w, "Grupo :", "?EMPV:GRUPO", EMPV.GRUPO, "@s16", "?Button16", kGeneral);
  addCode(w, "Subgrupo :", "?EMPV:SUBGRUPO", EMPV.SUBGRUPO, "@s16", "?Button17", kGeneral);
  addCode(w, "Ubicación Geografica :", "?EMPV:UBICACION", EMPV.UBICACION, "@s16", "?Button19", kGeneral);
  addCode(w, "Nivel :", "?EMPV:NIVEL", EMPV.NIVEL, "@s16", "?Button18", kGeneral);
  addCode(w, "Seccion :", "?EMPV:SECCION", EMPV.SECCION, "@s16", "?CallLookup:8", kGeneral);
  w.addString("?SEC:DESCRIPCION", SEC.DESCRIPCION, "@s30").in(kGeneral);
  addCode(w, "Sucursal :", "?EMPV:SUC_CIA", EMPV.SUC_CIA, "@s16", "?CallLookup:9", kGeneral);
  w.addString("?SCI:DESCRIPCION", SCI.DESCRIPCION, "@s30").in(kGeneral);
  addCode(w, "Division :", "?EMPV:DIVISION", EMPV.DIVISION, "@s20", "?Button22", kGeneral);
  addCode(w, "Subdivision :", "?EMPV:SUBDIVISION", EMPV.SUBDIVISION, "@s20", "?Button23", kGeneral);
  w.addTab(kMore, "Continuacion...", "?CurrentTab");
  // Type and class are two entries sharing one button, so addCode does not fit here; the button is
  // handled by TakePayrollButton.
  addPromptedEntry(w, "Nomina :", "?EMPV:TIPO_NOM", EMPV.TIPO_NOM, "@s2", kMore);
  w.addEntry("?EMPV:CLASE_NOM", EMPV.CLASE_NOM, "@s2").in(kMore);
  w.addButton("?CallLookup:2", "...").in(kMore);
  w.addString("?NOM:DESCRIPCION", NOM.DESCRIPCION, "@s30").in(kMore);
  addCode(w, "Turno :", "?EMPV:TURNO", EMPV.TURNO, "@s2", "?CallLookup:10", kMore);
  addCode(w, "Horario:", "?EMPV:HORARIO", EMPV.HORARIO, "@s2", "?CallLookup:11", kMore);
  addCode(w, "Relación Laboral :", "?EMPV:REL_LABORAL", EMPV.REL_LABORAL, "@s12", "?CallLookup:12", kMore);
  addCode(w, "Relación Sindical :", "?EMPV:REL_SINDICAL", EMPV.REL_SINDICAL, "@s12", "?CallLookup:13", kMore);
  addCode(w, "Proyecto :", "?EMPV:PROYECTO", EMPV.PROYECTO, "@s20", "?Button24", kMore);
  // The option stores one letter in JORNADA, "C" or "P", according to the radio chosen.
  w.addOption("?EMPV:JORNADA", "Jornada", EMPV.JORNADA).in(kMore);
  w.addRadio("?EMPV:JORNADA:Radio1", "Completa", "?EMPV:JORNADA", "C");
  w.addRadio("?EMPV:JORNADA:Radio2", "Parcial", "?EMPV:JORNADA", "P");
  addPromptedEntry(w, "Horas por Jornada :", "?EMPV:N_HRS_P", EMPV.N_HRS_P, "@n6.2", kMore);
  addDateEntry(w, "Fecha Ultimo Salario :", "?EMPV:F_ULT_SALAR", EMPV.F_ULT_SALAR, "?Button28", kMore);
  addCode(w, "Clase de Empleado :", "?EMPV:CLASE_EMP", EMPV.CLASE_EMP, "@s20", "?Button30", kMore);
  addPromptedEntry(w, "Salario :", "?EMPV:SALARIO", EMPV.SALARIO, "@n11", kMore);
  addPromptedEntry(w, "Factor Prestacional :", "?EMPV:FACT_PREST", EMPV.FACT_PREST, "@n6.2", kMore);
  w.addButton("?OK", "&Aceptar").isDefault();
  w.addButton("?Cancel", "&Cancelar");
  w.addButton("?Help", "A&yuda");
}

// ReloadStructureLevels of this form: the level buttons hidden, then each shown again (with the
// master's code) as its level is loaded.
StructureLevelSettings levelSettings(Window& w) {
  StructureLevelSettings s;
  s.upperCaseNames = true;
  // Hiding every button before a load means that a level the load does not bring back stays
  // hidden.
  s.beforeLoad = [&w] {
    for (const auto& b : levelButtons()) w.hide(b.button);
  };
  // For a loaded level "SUBGRUPO" the table row "SubGrupo" matches, its CODIGO becomes the
  // master's SUBGRUPO and ?Button17 is shown. A level without a row, such as Area, passes through
  // unchanged.
  s.levelAdded = [&w](QCLEntry& level) {
    for (const auto& b : levelButtons()) {
      if (upper(level.INDICE.clip()) != upper(b.level)) continue;
      // The level arrives by reference, so the code is written into the loaded entry itself.
      level.CODIGO = b.masterCode.clip();
      w.unhide(b.button);
      return;
    }
  };
  return s;
}

// Gives each row a call number by its position, starting at 1, and registers the usual entry check
// and button for it. The order of rows matters: the payroll class methods call Run(6, ...), so a
// row added or removed above the payroll list would make them open another one.
void addLookups(AgreementSideForm& form) {
  struct Lookup {
    const char* entry;
    const char* button;
    Field& field;
    FileManager& file;
    const Key& key;
    Field& code;
    void (*procedure)();
  };
  const Lookup lookups[] = {
      {"?EMPV:EMPLEADO", "?CallLookup", EMPV.EMPLEADO, Access.EMP, EMP.EMPLLAVE, EMP.EMPLEADO, co2::SLCEMP},
      {"?EMPV:TP_CONTR", "?CallLookup:3", EMPV.TP_CONTR, Access.CTB, CTB.CTBLLAVE, CTB.CODIGO, tdoc::BRWCTB},
      {"?EMPV:OFICIO", "?CallLookup:5", EMPV.OFICIO, Access.OFI, OFI.OFILLAVE, OFI.OFICIO, comun::BRWOFI},
      {"?EMPV:SECCION", "?CallLookup:8", EMPV.SECCION, Access.SEC, SEC.SECLLAVE, SEC.CODIGO, comun::BRWSEC},
      {"?EMPV:SUC_CIA", "?CallLookup:9", EMPV.SUC_CIA, Access.SCI, SCI.SCILLAVE, SCI.CODIGO, comun::BRWSCI},
      {nullptr, nullptr, EMPV.TIPO_NOM, Access.NOM, NOM.NOMLLAVE, NOM.TIPO, nom::SLCNOM},
      {"?EMPV:TURNO", "?CallLookup:10", EMPV.TURNO, Access.TUR, TUR.TURLLAVE, TUR.CODIGO, co3::BRWTUR},
      {"?EMPV:HORARIO", "?CallLookup:11", EMPV.HORARIO, Access.HOR, HOR.HORLLAVE, HOR.CODIGO, co3::BRWHOR},
      {"?EMPV:REL_LABORAL", "?CallLookup:12", EMPV.REL_LABORAL, Access.REL, REL.RELLLAVE, REL.CODIGO, comun::BRWREL},
      {"?EMPV:REL_SINDICAL", "?CallLookup:13", EMPV.REL_SINDICAL, Access.RSI, RSI.RSILLAVE, RSI.CODIGO,
       comun::BRWRSI},
  };
  int number = 0;
  for (const auto& l : lookups) {
    form.addCall(++number, l.procedure);
    // The payroll row has no entry name: it gets a call number but no standard lookup, because its
    // type is valid only together with a class and TakePayrollType checks the pair.
    if (l.entry) form.addLookup({.entry = l.entry, .button = l.button, .field = l.field, .file = l.file, .key = l.key,
                                 .code = l.code, .call = number});
  }
}

}  // namespace

// Window, form and handlers are set up in full before runProcedure. The window is declared before
// the form and so is destroyed after it, which the references held by the form's callbacks need.
void FrmEmpv() {
  Window w("Registro de Empleados por Convenio");
  w.setHelp("Qt1cv:FrmEmpv");
  addWindowControls(w);

  AgreementSideForm form(w, levelSettings(w));
  for (RelationManager* file : {&Relate.CNV, &Relate.OSA, &Relate.OFI, &Relate.TNM, &Relate.CTB, &Relate.NOM,
                                &Relate.SEC, &Relate.SCI, &Relate.TUR, &Relate.HOR, &Relate.REL, &Relate.RSI,
                                &Relate.ARE, &Relate.DPT, &Relate.CCO})
    form.addFile(*file);
  form.setControlNames(
      {"?EMPV:EMPLEADO",   "?CallLookup",       "?Button5",         "?EMPV:F_INI",       "?Button6",
       "?EMPV:F_FIN",      "?EMPV:ESTADO",      "?Button11",        "?EMPV:TP_CONTR",    "?CallLookup:3",
       "?EMPV:F_VCMT_CONTR", "?EMPV:AREA",      "?Button29",        "?EMPV:OFICIO",      "?CallLookup:5",
       "?EMPV:GRUPO",      "?Button16",         "?EMPV:SUBGRUPO",   "?Button17",         "?EMPV:DPTO",
       "?Button32",        "?EMPV:CCOSTO",      "?Button31",        "?EMPV:UBICACION",   "?EMPV:NIVEL",
       "?Button19",        "?Button18",         "?EMPV:SECCION",    "?CallLookup:8",     "?EMPV:SUC_CIA",
       "?CallLookup:9",    "?EMPV:DIVISION",    "?Button22",        "?EMPV:SUBDIVISION", "?Button23",
       "?Button7",         "?EMPV:F_RETIRO",    "?EMPV:F_ANTIGUEDAD", "?Button8",        "?EMPV:TIPO_NOM",
       "?EMPV:CLASE_NOM",  "?CallLookup:2",     "?EMPV:TURNO",      "?CallLookup:10",    "?EMPV:HORARIO",
       "?CallLookup:11",   "?EMPV:REL_LABORAL", "?CallLookup:12",   "?EMPV:REL_SINDICAL", "?CallLookup:13",
       "?EMPV:PROYECTO",   "?Button24",         "?EMPV:N_HRS_P",    "?EMPV:F_ULT_SALAR", "?Button28",
       "?EMPV:CLASE_EMP",  "?Button30",         "?EMPV:SALARIO",    "?EMPV:FACT_PREST",  "?OK",
       "?Cancel",          "?Help"});
  // Each pairing must repeat the one made by addDateEntry in addWindowControls, or a button would
  // fill a date other than the one beside it.
  form.addDateButton("?Button5", EMPV.F_INI);
  form.addDateButton("?Button6", EMPV.F_FIN);
  form.addDateButton("?Button7", EMPV.F_RETIRO);
  form.addDateButton("?Button8", EMPV.F_ANTIGUEDAD);
  form.addDateButton("?Button11", EMPV.F_VCMT_CONTR);
  form.addDateButton("?Button28", EMPV.F_ULT_SALAR);
  addLookups(form);
  // A code can be typed or picked from its list, so the same rule is attached to the entry and to
  // its button, here and in the next loops.
  for (const char* c : {"?EMPV:EMPLEADO", "?CallLookup"}) form.onAccepted(c, [&form] { form.CopyFromEmployeeMaster(); });
  for (const char* c : {"?EMPV:TP_CONTR", "?CallLookup:3"}) form.onAccepted(c, [&form] { form.ApplyContractTypeRule(); });
  for (const char* c : {"?EMPV:REL_LABORAL", "?CallLookup:12"})
    form.onAccepted(c, [&form] { form.ApplyBenefitFactorRule(); });
  form.onAccepted("?EMPV:TIPO_NOM", [&form] { form.TakePayrollType(); });
  form.onAccepted("?CallLookup:2", [&form] { form.TakePayrollButton(); });
  // These three levels use ordinary lookups, so their cascade is attached by hand to entry and
  // button; the structure entries below name theirs in cascadeLevel.
  form.cascadeOn("?EMPV:OFICIO", "Oficio", EMPV.OFICIO);
  form.cascadeOn("?CallLookup:5", "Oficio", EMPV.OFICIO);
  form.cascadeOn("?EMPV:SECCION", "Seccion", EMPV.SECCION);
  form.cascadeOn("?CallLookup:8", "Seccion", EMPV.SECCION);
  form.cascadeOn("?EMPV:SUC_CIA", "Sucursal", EMPV.SUC_CIA);
  form.cascadeOn("?CallLookup:9", "Sucursal", EMPV.SUC_CIA);
  // The project and the employee class carry no cascadeLevel, unlike the nine entries before them.
  const StructureEntry entries[] = {
      {.entry = "?EMPV:AREA", .button = "?Button29", .field = EMPV.AREA, .level = "Area", .cascadeLevel = "Area"},
      {.entry = "?EMPV:GRUPO", .button = "?Button16", .field = EMPV.GRUPO, .level = "Grupo", .cascadeLevel = "Grupo"},
      {.entry = "?EMPV:SUBGRUPO", .button = "?Button17", .field = EMPV.SUBGRUPO,
       .level = "SUBGRUPO", .cascadeLevel = "SubGrupo"},
      {.entry = "?EMPV:DPTO", .button = "?Button32", .field = EMPV.DPTO, .level = "Depto", .cascadeLevel = "Depto"},
      {.entry = "?EMPV:CCOSTO", .button = "?Button31", .field = EMPV.CCOSTO,
       .level = "Ccosto", .cascadeLevel = "Ccosto"},
      {.entry = "?EMPV:UBICACION", .button = "?Button19", .field = EMPV.UBICACION,
       .level = "UBICACION", .cascadeLevel = "Ubicacion"},
      {.entry = "?EMPV:NIVEL", .button = "?Button18", .field = EMPV.NIVEL, .level = "NIVEL", .cascadeLevel = "Nivel"},
      {.entry = "?EMPV:DIVISION", .button = "?Button22", .field = EMPV.DIVISION,
       .level = "DIVISION", .cascadeLevel = "Division"},
      {.entry = "?EMPV:SUBDIVISION", .button = "?Button23", .field = EMPV.SUBDIVISION,
       .level = "SUBDIVISION", .cascadeLevel = "Subdivision"},
      {.entry = "?EMPV:PROYECTO", .button = "?Button24", .field = EMPV.PROYECTO, .level = "PROYECTO"},
      {.entry = "?EMPV:CLASE_EMP", .button = "?Button30", .field = EMPV.CLASE_EMP, .level = "CLASEEMPLEADO"},
  };
  for (const auto& e : entries) form.addStructureEntry(e);
  form.addFieldHistory("?EMPV:JORNADA");
  // The agreement's end date is offered as the assignment's, so the CNV buffer must hold the
  // agreement when the form opens.
  form.setDefaults([] { EMPV.F_FIN = CNV.FECHA_FIN.lng(); });
  form.setActionText(
      {"Insertando Empleados por Convenios", "Cambiando Empleados por Convenios", ActionText::Where::Caption});
  // The level buttons are created visible and only the callbacks of levelSettings hide them, so a
  // load at opening is what removes those of unused levels.
  form.reloadLevelsWhenOpened();
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMEMPV@F", FrmEmpv);

}  // namespace qt1cv
