/*
 * Gives the employee assignment forms their shared controls, structure cascade, priming and
 * completion rules. The set-up calls (primeWith, checkDepartment, reloadLevelsWhenOpened, the
 * entry handlers) only store settings, so they belong before the form runs; OpeningRules,
 * PrimeFields and TakeCompleted read them later. Data moves through the shared file buffers: EMP
 * or EMPV is the source of a copy, DTUP and TRC drive the cascade, HSL gives the salary, and the
 * form's own record is the target. An accepted code is checked, cascaded and, for the department,
 * compared with the agreement, in that order.
 */
#include "module/employees/assignment_form.h"

#include <charconv>

#include "module/frame/module.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "platform/siblings/lookups.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

namespace {

const char* kIncompleteMaster =
    "EXISTE UN DATO O VARIOS DATOS DEL REGISTRO DE EMPLEADO QUE NO SE HA DILIGENCIADO CORRECTAMENTE, POR FAVOR "
    "REVISAR PRIMERO";

// The dependent levels and the fields they fill, in the order the names are compared.
Field* fieldOfLevel(AssignmentFields& r, const std::string& level) {
  // The table holds addresses inside the record passed in, so it is rebuilt at each call; a static
  // one would stay tied to the first record. Some level names differ from their field: "DEPTO"
  // fills DPTO, "SUCURSAL" fills SUC_CIA and "CLASEEMPLEADO" fills CLASE_EMP.
  const std::pair<const char*, Field*> levels[] = {
      {"UBICACION", &r.UBICACION}, {"AREA", &r.AREA},         {"CCOSTO", &r.CCOSTO},
      {"DEPTO", &r.DPTO},          {"GRUPO", &r.GRUPO},       {"SUBGRUPO", &r.SUBGRUPO},
      {"PROYECTO", &r.PROYECTO},   {"SECCION", &r.SECCION},   {"SUCURSAL", &r.SUC_CIA},
      {"CLASEEMPLEADO", &r.CLASE_EMP}, {"DIVISION", &r.DIVISION}, {"SUBDIVISION", &r.SUBDIVISION},
      {"NIVEL", &r.NIVEL},         {"OFICIO", &r.OFICIO}};
  std::string name = upper(clip(level));
  for (const auto& [n, f] : levels)
    if (name == n) return f;
  return nullptr;
}

// The employee's data an assignment record shares with the employee master, by name.
const std::vector<std::string>& employeeDataFields() {
  // These are layout field names, looked up at run time by copyByName, so a misspelt one still
  // compiles and is just not copied.
  static const std::vector<std::string> names{
      "DATO_EMP",  "TIPO_NOM",    "CLASE_NOM", "AREA",       "OFICIO",  "TURNO",   "HORARIO",
      "REL_LABORAL", "REL_SINDICAL", "GRUPO",  "SUBGRUPO",   "DPTO",    "CCOSTO",  "TP_CONTR",
      "F_VCMT_CONTR", "FACT_PREST", "JORNADA", "N_HRS_P",    "UBICACION", "NIVEL", "SECCION",
      "SUC_CIA",   "DIVISION",    "SUBDIVISION", "PROYECTO", "F_ULT_SALAR", "CLASE_EMP"};
  return names;
}

// The fields both copy routines of the priming fill besides the employee and the end date, by
// name: the seniority date and the employee's data but for the last salary's date and the
// employee class, which the priming always takes from the master.
const std::vector<std::string>& copiedFields() {
  // Built once, on first use: 27 shared names, less the 2 left out, plus the seniority date make
  // 26.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n{"F_ANTIGUEDAD"};
    for (const std::string& name : employeeDataFields())
      if (name != "F_ULT_SALAR" && name != "CLASE_EMP") n.push_back(name);
    return n;
  }();
  return names;
}

// Each named field of `to` from the field of the same name of `from`: texts cut to the target,
// numbers and dates as they are.
void copyByName(Record& to, const Record& from, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    int t = to.layout().fieldIndex(name);
    int f = from.layout().fieldIndex(name);
    // A name absent from either layout is passed over and the target keeps its value, so one list
    // serves records that differ in some fields.
    if (t < 0 || f < 0) continue;
    // The target's type decides how the source is read, so the two fields of a name should be of
    // the same kind: a Real target keeps decimals, any other non-text target takes an integer.
    if (to.isTextField(t)) to.setText(t, clip(from.text(f)));
    else if (to.layout().fields[static_cast<std::size_t>(t)].type == FieldType::Real) to.setReal(t, from.real(f));
    else to.setInteger(t, from.integer(f));
  }
}

// Reaches the whole record through one of its fields, for the routines that work by field name or
// on the record's image.
Record& recordOf(AssignmentFields& r) { return r.EMPLEADO.record(); }

bool blankDate(const Field& f) { return f.lng() <= 0; }

}  // namespace

// The DTUP buffer must hold the row to apply. An unknown level leaves the record untouched; a
// known one takes the code even when that code is blank, which empties the field.
bool SetStructureFieldFromDependency(AssignmentFields& target) {
  Field* field = fieldOfLevel(target, DTUP.INDICEHIJO.clip());
  if (!field) return false;
  *field = DTUP.CODIGOHIJO.clip();
  return true;
}

// One missing value out of the eight is enough. F_INGRESO is required here although the copy
// routines do not carry it over.
bool EmployeeMasterIncomplete() {
  return isBlank(EMP.TIPO_NOM.str()) || isBlank(EMP.CLASE_NOM.str()) || blankDate(EMP.F_ANTIGUEDAD) ||
         blankDate(EMP.F_INGRESO) || isBlank(EMP.AREA.str()) || isBlank(EMP.DPTO.str()) ||
         isBlank(EMP.OFICIO.str()) || isBlank(EMP.CCOSTO.str());
}

double historySalary() {
  HSL.clear();
  // A nonzero result clears the buffer again, so nothing that call may have left there is taken
  // for a salary and the result is that of an empty record.
  if (O_CNSHSL() != 0) HSL.clear();
  return HSL.SALARIO.num();
}

// Takes the full list, with F_ULT_SALAR and CLASE_EMP, but leaves the employee code, the seniority
// date and the end date alone, unlike the two priming copies below.
void CopyEmployeeData(AssignmentFields& target) { copyByName(recordOf(target), EMP, employeeDataFields()); }

// The agreement, the state and the initial date are not among the fields copied, so the target
// keeps its own.
void CopyFromEmployeeInAgreement(AssignmentFields& target) {
  target.EMPLEADO = EMPV.EMPLEADO.clip();
  copyByName(recordOf(target), EMPV, copiedFields());
  target.F_FIN = openEndDate();
}

void CopyFromEmployeeMaster(AssignmentFields& target) {
  target.EMPLEADO = EMP.EMPLEADO.clip();
  copyByName(recordOf(target), EMP, copiedFields());
  target.F_FIN = openEndDate();
}

std::optional<double> numericValue(const std::string& text) {
  std::string t = trim(text);
  if (t.empty()) return 0.0;
  double value = 0;
  auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole text must be consumed: " 12.5 " gives 12.5, while "12A" stops at the A and "1,5" at
  // the comma, and both give nullopt.
  if (error != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

void addDateEntry(Window& w, const std::string& prompt, const std::string& entry, Field& date,
                  const std::string& button, const std::string& tab) {
  addPromptedEntry(w, prompt, entry, date, "@d6.", tab);
  w.addButton(button, "C").in(tab);
}

void addGeneralTab(Window& w) {
  w.addSheet("?CurrentTab");
  w.addTab(kGeneralTab, "General", "?CurrentTab");
  w.addString("?EMP:EMPLEADO", EMP.EMPLEADO, "@s20").in(kGeneralTab);
  w.addString("?GLO:NMBEMP", GLO.NMBEMP, "@s40").in(kGeneralTab);
}

// Puts its tab on the sheet "?CurrentTab", which addGeneralTab creates, so that call comes first.
// Control names are built from the prefix and must stay equal to those addStructureTabHandling
// builds.
void addStructureTab(Window& w, AssignmentFields& r, const std::string& prefix, const StructureTabButtons& b) {
  const std::string tab = "?Tab:2";
  auto entry = [&](const char* prompt, const char* name, Field& f, const char* picture, const std::string& button) {
    addPromptedEntry(w, prompt, "?" + prefix + ":" + name, f, picture, tab);
    if (!button.empty()) w.addButton(button, "...").in(tab);
  };
  w.addTab(tab, "Estructura Administrativa", "?CurrentTab");
  entry("Departamento :", "DPTO", r.DPTO, "@s20", b.department);
  entry("Area :", "AREA", r.AREA, "@s20", b.area);
  entry("Centro de Costo :", "CCOSTO", r.CCOSTO, "@s20", b.costCentre);
  entry("Oficio :", "OFICIO", r.OFICIO, "@s12", "?CallLookup:5");
  entry("Grupo :", "GRUPO", r.GRUPO, "@s16", {});
  entry("Division :", "DIVISION", r.DIVISION, "@s20", b.division);
  entry("Subgrupo :", "SUBGRUPO", r.SUBGRUPO, "@s16", {});
  entry("Subdivision :", "SUBDIVISION", r.SUBDIVISION, "@s20", {});
  entry("Nivel :", "NIVEL", r.NIVEL, "@s16", {});
  entry("Proyecto :", "PROYECTO", r.PROYECTO, "@s20", {});
  entry("Seccion :", "SECCION", r.SECCION, "@s16", {});
  entry("Clase de Empleado :", "CLASE_EMP", r.CLASE_EMP, "@s20", {});
  entry("Sucursal :", "SUC_CIA", r.SUC_CIA, "@s16", {});
  w.addButton("?OK", "&Aceptar").isDefault();
  w.addButton("?Cancel", "&Cancelar");
  w.addButton("?Help", "A&yuda");
}

// The record is kept by reference, so it must outlive the form.
AssignmentForm::AssignmentForm(Window& window, std::string procedure, RelationManager& primary,
                               AssignmentFields& record, Cascade cascade, StructureLevelSettings levels)
    : FormManager(window, std::move(procedure), primary),
      record_(record),
      cascade_(cascade),
      levels_(window, std::move(levels)) {
  setTranslator(moduleTranslator());
  setErrors(moduleErrors());
  for (RelationManager* file : {&Relate.EMP, &Relate.HSL, &Relate.DTUP, &Relate.TRC}) addFile(*file);
  setCancelControl("?Cancel");
}

void AssignmentForm::addStructureEntry(StructureEntry e) {
  // The entry's handler and the button's share one copy, which lives as long as either handler
  // does. Its field is a reference into the record, so handlers see the code as it is when they
  // run.
  auto kept = std::make_shared<StructureEntry>(std::move(e));
  onAccepted(kept->entry, [this, kept] {
    // A refused code stops here, before it can fill other fields. The department check comes last,
    // so it compares the department as the cascade left it.
    if (!TakeStructureEntry(*kept)) return;
    if (!kept->cascadeLevel.empty()) ApplyStructureDependencies(kept->cascadeLevel, kept->field.clip());
    if (kept->departmentCheck) CheckDeptEqualsAgreement();
  });
  if (kept->button.empty()) return;
  onAccepted(kept->button, [this, kept] {
    TakeStructureButton(*kept);
    // The lookup reports no result, so the cascade runs with whatever code the field now holds; a
    // blank one ends it at once.
    if (!kept->cascadeLevel.empty()) ApplyStructureDependencies(kept->cascadeLevel, kept->field.clip());
  });
}

void AssignmentForm::addStructureTabHandling(const std::string& prefix, const StructureTabButtons& b, int tradeCall,
                                             const std::string& divisionLevel) {
  std::string p = "?" + prefix + ":";
  addStructureEntry({.entry = p + "DPTO", .button = b.department, .field = record_.DPTO, .level = "Depto",
                     .cascadeLevel = "Depto", .departmentCheck = true});
  addStructureEntry({.entry = p + "AREA", .button = b.area, .field = record_.AREA, .level = "Area",
                     .cascadeLevel = "Area"});
  addStructureEntry({.entry = p + "CCOSTO", .button = b.costCentre, .field = record_.CCOSTO, .level = "Ccosto",
                     .cascadeLevel = "Ccosto"});
  // The typed code is checked under the caller's level name, while the button and the cascade use
  // "Division".
  addStructureEntry({.entry = p + "DIVISION", .button = b.division, .field = record_.DIVISION, .level = divisionLevel,
                     .cascadeLevel = "Division", .buttonLevel = "Division"});
  checkDepartment(p + "DPTO");
  // The call number must not be one the form already uses: FrmEmpvCNV has 1 for the agreements and
  // passes 2 here.
  addCall(tradeCall, comun::BRWOFI);
  addLookup({.entry = p + "OFICIO", .button = "?CallLookup:5", .field = record_.OFICIO, .file = Access.OFI,
             .key = OFI.OFILLAVE, .code = OFI.OFICIO, .call = tradeCall});
  cascadeOn(p + "OFICIO", "Oficio", record_.OFICIO);
  cascadeOn("?CallLookup:5", "Oficio", record_.OFICIO);
}

void AssignmentForm::cascadeOn(const std::string& control, std::string level, Field& field) {
  // The code is read from the field when the control is accepted, not when the handler is
  // registered.
  onAccepted(control, [this, level = std::move(level), &field] { ApplyStructureDependencies(level, field.clip()); });
}

// Without this call the copy routine stays empty, and both PrimeFields and TakeCompleted then skip
// the priming.
void AssignmentForm::primeWith(std::function<void(AssignmentFields&)> copy, std::string focus) {
  copy_ = std::move(copy);
  primeFocus_ = std::move(focus);
}

// A blank control name turns the check off: OpeningRules does not read the setting and
// TakeCompleted does not compare.
void AssignmentForm::checkDepartment(std::string control) { departmentControl_ = std::move(control); }

// The code checked in its level's table when the company uses the level (a code refused keeps the
// focus and ends the handling); a blank code of an entry that is not required checks nothing.
bool AssignmentForm::TakeStructureEntry(const StructureEntry& e) {
  if (e.level.empty()) return true;
  if (isBlank(e.field.str()) && !window().required(e.entry)) return true;
  if (!levels_.TakeCodeAccepted(*this, e.level, e.entry, e.field)) return false;
  window().display();
  return true;
}

void AssignmentForm::TakeStructureButton(const StructureEntry& e) {
  Update();
  levels_.TakeCodeButton(e.buttonLevel.empty() ? e.level : e.buttonLevel, e.field);
  window().display();
  Reset(true);
}

void AssignmentForm::ReadDependencies(const std::string& level, const std::string& code,
                                      const std::function<void()>& row) {
  std::string company = GLO.CIAUSR.clip();
  SqlQueryLoop dependencies(Access.DTUP, cascade_ == Cascade::OnePass ? SqlOnError::D("ERROR TABLA DTUP ")
                                                                      : SqlOnError::D());
  // Read in key order, so that the code that stays when two rows fill one field is always the same.
  dependencies.each(SqlText("SELECT * FROM DTUP WHERE DTUP.COMPANIA = ") + FNSQLFMT(company) + " AND " +
                        "DTUP.INDICEPAPA = " + FNSQLFMT(level) + " AND " + "DTUP.CODIGOPAPA = " + FNSQLFMT(code) +
                        " ORDER BY DTUP.COMPANIA, DTUP.INDICEPAPA, DTUP.CODIGOPAPA, DTUP.INDICEHIJO",
                    [&] {
                      GLO.INDICE = DTUP.INDICEHIJO.clip();
                      row();
                    });
}

// Goes one level deep: the codes filled here do not start cascades of their own. GLO.INDICE is set
// even when a blank code ends the call early.
void AssignmentForm::ApplyStructureDependencies(const std::string& level, const std::string& code) {
  std::string parent = clip(level);
  std::string parentCode = clip(code);
  GLO.INDICE = parent;
  if (isBlank(parentCode)) return;
  TRC.clear();
  TRC.COMPANIA = GLO.CIAUSR.clip();
  TRC.INDICE = parent;
  // A parent level not found leaves DEPENDENCIA blank, so the test below ends the cascade instead
  // of using an earlier row's flag.
  if (Access.TRC.tryFetch(TRC.TRCLLAVE) != Level::Benign) TRC.clear();
  if (TRC.DEPENDENCIA.clip() != "1") return;
  // Only levels for which VERDTR returns a name count as dependants or get filled.
  auto named = [] { return !isBlank(VERDTR(DTUP.INDICEHIJO.clip(), 0)); };
  if (cascade_ == Cascade::Counting) {
    long dependants = 0;
    ReadDependencies(parent, parentCode, [&] { dependants += named() ? 1 : 0; });
    // With dependent rows for Area and Oficio, both named, the count is 2 and neither is filled;
    // with Area alone it is 1 and the second read fills AREA.
    if (dependants > 1) return;
  }
  ReadDependencies(parent, parentCode, [&] {
    if (named()) SetStructureFieldFromDependency(record_);
  });
  window().display();
}

bool AssignmentForm::CheckDeptEqualsAgreement() {
  // Any setting but "D" passes, and so does the empty one of a form that never called
  // checkDepartment. The codes are compared without regard to case, so "ventas" equals "VENTAS".
  if (upper(clip(validaCnv_)) != "D") return true;
  std::string department = record_.DPTO.clip();
  std::string agreement = record_.CONVENIO.clip();
  if (upper(department) == upper(agreement)) return true;
  message("Departamento " + department + " diferente a Convenio " + agreement + " - Por favor revise", "Atencion",
          Icon::Information);
  selectField(departmentControl_);
  return false;
}

// EMP must already hold the employee. An incomplete master only warns and moves the focus; the
// priming still goes on with what the master has.
void AssignmentForm::PrimeFromEmployee() {
  if (EmployeeMasterIncomplete()) {
    message(kIncompleteMaster, "ATENCION", Icon::Information);
    window().select(primeFocus_);
  }
  bool copy = true;
  if (request() == ChangeRecord) {
    // A number that is not one (letters) does not allow the re-copy: only 0 or blank does.
    std::optional<double> indicator = numericValue(GLO.IND_CONVENIO.get());
    // A changed record is copied only when its state went from "R" to blank and the indicator is
    // zero: "" or "0" copies, "1" or "X" does not. Any other request copies without these tests.
    copy = isBlank(record_.ESTADO.str()) && clip(previousState_) == "R" && indicator && *indicator == 0;
  }
  if (copy && copy_) copy_(record_);
  // These three are refreshed even when the copy was not allowed, so they follow the master and
  // the salary history at each priming.
  record_.F_ULT_SALAR = EMP.F_ULT_SALAR.lng();
  record_.CLASE_EMP = EMP.CLASE_EMP.clip();
  record_.SALARIO = historySalary();
}

void AssignmentForm::OpeningRules() {
  // Taken before the user can edit the state, as completion needs the value the record was opened
  // with to recognise a reactivation.
  previousState_ = record_.ESTADO.clip();
  if (!departmentControl_.empty())
    validaCnv_ = LEERVSV("QTCV:VALIDACNV", 0, "Valida Cnv grabacion del EMPV", "Alfanumerica", "N");
  if (reloadLevels_) levels_.Reload();
  FormManager::OpeningRules();
}

void AssignmentForm::PrimeFields() {
  // The base primes first, so the employee's data replaces what it put in the same fields.
  FormManager::PrimeFields();
  if (copy_) PrimeFromEmployee();
}

// A retired record made active again is primed from the employee again, and its department,
// which that priming may have changed, is checked again before anything is written. A completion
// refused after that priming (by the department check or by the save) puts the record back as it
// was before it, so a later save writes only what the user gave.
Level AssignmentForm::TakeCompleted() {
  bool reactivated = request() == ChangeRecord && isBlank(record_.ESTADO.str()) && clip(previousState_) == "R";
  if (!copy_ || !reactivated) return FormManager::TakeCompleted();
  Record& record = recordOf(record_);
  // The image is taken with the user's edits in it. After a refusal the state is still blank and
  // previousState_ still "R", so the next attempt primes again.
  const std::vector<unsigned char> beforePriming = record.image();
  PrimeFromEmployee();
  window().display();
  // A failed department check yields Notify without calling the base, so nothing is saved.
  Level l = !departmentControl_.empty() && !CheckDeptEqualsAgreement() ? Level::Notify : FormManager::TakeCompleted();
  if (l != Level::Benign) {
    record.setImage(beforePriming);
    window().display();
  }
  return l;
}

}  // namespace qt1cv
