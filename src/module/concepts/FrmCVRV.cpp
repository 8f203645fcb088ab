// Qt1cv:FrmCVRV, "Registro de Variables por Concepto Convenio ": the form of one variable of the
// concept in the CPTV buffer, the update form of the variable lists of both concept browses.
// A variable may be tied to a relation, one kind of the employee side's master data; its argument
// is then checked in that relation's file (or among the company's structure codes) and chosen in
// its lookup when missing. The value is kept as text: a "Numerica" value as twelve zero-filled
// digits, a "Fecha" value as the decimal day number (1 January 1801 is day 4).
#include <string>
#include <vector>

#include "module/concepts/concept_lists.h"
#include "module/concepts/concepts.h"
#include "module/concepts/structure_levels.h"
#include "module/frame/exports.h"
#include "module/frame/module.h"
#include "platform/datamodule/files.h"
#include "platform/siblings/lookups.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "runtime/ui/form/drop_field.h"
#include "runtime/ui/form/form_manager.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/message_box.h"

namespace qt1cv {

namespace {

// What a relation checks the argument against and how its lookup answers.
struct RelationRule {
  const char* code;
  const char* label;
  const char* level = nullptr;    // a structure level of the company (checked through GLO:QCL)
  bool buttonWithLevel = false;   // its "..." shows only when the company uses the level
  bool (*exists)() = nullptr;     // primes the file's key from the argument (or value) and reads it
  void (*lookup)() = nullptr;     // the sibling module's lookup
  void (*chosen)() = nullptr;     // what a completed lookup writes back
  bool movesConcept = false;      // the lookup moves the CPTV buffer: it is kept and read again
};

std::string argument(int start, int length) { return sub(CVRV.ARGUMENTO.str(), start, length); }
bool found(FileManager& file, const Key& key) { return file.tryFetch(key) == Level::Benign; }

const std::vector<RelationRule>& relationRules() {
  static const std::vector<RelationRule> rules = {
      {"AG", "Agrupacion de Conceptos", nullptr, false,
       [] { AGC.clear(); AGC.AGRUPACION = sub(CVRV.DATO.str(), 1, 4); return found(Access.AGC, AGC.AGCLLAVE); },
       co2::BRWAGC, [] { CVRV.ARGUMENTO = "AG"; CVRV.DATO = AGC.AGRUPACION; }, true},
      {"RS", "Relacion Sindical", nullptr, false,
       [] { RSI.clear(); RSI.CODIGO = CVRV.ARGUMENTO; return found(Access.RSI, RSI.RSILLAVE); }, comun::BRWRSI,
       [] { CVRV.ARGUMENTO = RSI.CODIGO; }},
      {"RL", "Relacion Laboral", nullptr, false,
       [] { REL.clear(); REL.CODIGO = CVRV.ARGUMENTO; return found(Access.REL, REL.RELLLAVE); }, comun::BRWREL,
       [] { CVRV.ARGUMENTO = REL.CODIGO; }},
      {"CT", "Contrato de Trabajo", nullptr, false,
       [] { CTB.clear(); CTB.CODIGO = argument(1, 4); return found(Access.CTB, CTB.CTBLLAVE); }, tdoc::BRWCTB,
       [] { CVRV.ARGUMENTO = CTB.CODIGO; }},
      {"No", "Sin Relacion"},
      {"MT", "Motivos de Retiro", nullptr, false,
       [] { MTR.clear(); MTR.CODIGO = argument(1, 2); return found(Access.MTR, MTR.MTRLLAVE); }, co3::BRWMTR,
       [] { CVRV.ARGUMENTO = MTR.CODIGO; }},
      {"NM", "Nomina de Empleado", nullptr, false,
       [] {
         NOM.clear();
         NOM.TIPO = argument(1, 2);
         NOM.CLASE = argument(3, 2);
         return found(Access.NOM, NOM.NOMLLAVE);
       },
       nom::SLCNOM, [] { CVRV.ARGUMENTO = NOM.TIPO.clip() + NOM.CLASE.clip(); }},
      {"TN", "Tipo de Nomina", nullptr, false,
       [] { TNM.clear(); TNM.TIPO = argument(1, 4); return found(Access.TNM, TNM.TNMLLAVE); }, nom::BRWTNM,
       [] { CVRV.ARGUMENTO = TNM.TIPO; }},
      {"CN", "Clase de Nomina", nullptr, false,
       [] { CNM.clear(); CNM.CODIGO = argument(1, 4); return found(Access.CNM, CNM.CNMLLAVE); }, nom::BRWCNM,
       [] { CVRV.ARGUMENTO = CNM.CODIGO; }},
      {"AR", "Area de Empleado", "Area"},
      {"DE", "Departamento de Empleado", "Depto"},
      {"OF", "Oficio de Empleado", nullptr, false,
       [] { OFI.clear(); OFI.OFICIO = CVRV.ARGUMENTO; return found(Access.OFI, OFI.OFILLAVE); }, comun::BRWOFI,
       [] { CVRV.ARGUMENTO = OFI.OFICIO; }},
      {"CC", "Centro de Costo de Empleado", "Ccosto"},
      {"UB", "Ubicacion de Empleado", "Ubicacion", true},
      {"GR", "Grupo de Empleado", "Grupo", true},
      {"SG", "SubGrupo de Empleado", "SubGrupo", true},
      {"SC", "Seccion de Empleado", "Seccion"},
      {"NV", "Nivel de Empleado", "Nivel", true},
      {"SU", "Sucursal de Empleado", "Sucursal"},
      {"CL", "Clase de Vacacion", nullptr, false,
       [] { TVA.clear(); TVA.CODIGO = argument(1, 4); return found(Access.TVA, TVA.TVALLAVE); }, nom::BRWTVA,
       [] { CVRV.ARGUMENTO = TVA.CODIGO; }},
      {"OG", "Agrupacion de Empleados", nullptr, false,
       [] { AGR.clear(); AGR.AGRUPACION = CVRV.ARGUMENTO; return found(Access.AGR, AGR.AGRLLAVE); }, co2::BRWAGR,
       [] { CVRV.ARGUMENTO = AGR.AGRUPACION; CVRV.DATO = AGD.CODIGO; }},
      {"MA", "Multiples Agrupaciones de Conceptos", nullptr, false,
       [] { AGC.clear(); AGC.AGRUPACION = argument(1, 4); return found(Access.AGC, AGC.AGCLLAVE); }, co2::BRWAGC,
       [] { CVRV.ARGUMENTO = AGC.AGRUPACION; CVRV.DATO = AGC.AGRUPACION; }, true},
      {"BS", "Banco Sucursal", nullptr, false,
       [] {
         BCU.clear();
         BCU.BANCO = argument(1, 2);
         BCU.SUCURSAL = argument(3, 2);
         return found(Access.BCU, BCU.BCULLAVE);
       },
       pwlc2::BRWBCO, [] { CVRV.ARGUMENTO = BCU.BANCO.clip() + BCU.SUCURSAL.clip(); }},
      {"CE", "Clase de empleado", "CLaseEmpleado", true},
      {"DV", "Division", "Division", true},
      {"SD", "Subdivision", "Subdivision", true},
      {"PR", "Proyecto", "Proyecto", true},
      {"EM", "Empleado", nullptr, false,
       [] { EMP.clear(); EMP.EMPLEADO = CVRV.ARGUMENTO; return found(Access.EMP, EMP.EMPLLAVE); }, co2::SLCEMP,
       [] { CVRV.ARGUMENTO = EMP.EMPLEADO; }},
      {"TC", "Tipo Cotizante", nullptr, false,
       [] { TCOT.clear(); TCOT.CODIGO = CVRV.ARGUMENTO; return found(Access.TCOT, TCOT.TCOTLLAVE); }, qtco3::BRWTCOT,
       [] { CVRV.ARGUMENTO = TCOT.CODIGO; }},
      // Stored by older versions; the list does not offer it.
      {"HO", nullptr, nullptr, false,
       [] { HOR.clear(); HOR.CODIGO = argument(1, 4); return found(Access.HOR, HOR.HORLLAVE); }, co3::BRWHOR_HCP,
       [] { CVRV.ARGUMENTO = HOR.CODIGO; }, true},
  };
  return rules;
}

// The rule of the record's relation (codes compare without regard to case); nullptr for none.
const RelationRule* ruleOf(const std::string& code) {
  for (const auto& r : relationRules())
    if (upper(clip(code)) == upper(r.code)) return &r;
  return nullptr;
}

int callNumberOf(const RelationRule& rule) { return static_cast<int>(&rule - relationRules().data()) + 1; }

std::vector<DropField::Choice> relationChoices() {
  std::vector<DropField::Choice> out;
  for (const auto& r : relationRules())
    if (r.label) out.push_back({r.code, std::string(r.code) + " " + r.label});
  return out;
}

bool sameWord(const Field& f, const char* word) { return upper(f.clip()) == upper(word); }

// "-" and at most twelve digits, blanks around allowed; nullopt for anything else.
std::optional<std::string> twelveDigits(const std::string& typed) {
  std::string t = trim(typed);
  bool negative = !t.empty() && t.front() == '-';
  std::string digits = negative ? t.substr(1) : t;
  if (digits.size() > 12 || (negative && digits.empty())) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  std::string padded = std::string(12 - digits.size(), '0') + digits;
  if (negative && padded.find_first_not_of('0') == std::string::npos) negative = false;
  return (negative ? "-" : "") + padded;
}

// The day number of a date kept as text (digits) or typed as a date; nullopt when it is neither
// or lies outside 1 January 1801 to 31 December 9999.
std::optional<long> dayOfText(const std::string& typed) {
  std::string t = trim(typed);
  if (t.empty()) return 0L;
  std::optional<long> day = storedDayNumber(t);
  if (!day) {
    static const Picture date = Picture::parse("@d6.");
    day = date.parseDate(t);
    if (!day) return std::nullopt;
  }
  if (*day < makeDate(1, 1, 1801) || *day > openEndDate()) return std::nullopt;
  return day;
}

class VariableForm : public FormManager {
 public:
  VariableForm(Window& w, DropField& relation, DropField& type)
      : FormManager(w, "Qt1cv:FrmCVRV", Relate.CVRV), relation_(relation), type_(type), levels_(w) {}

  long date = 0;  // LOC:FECHA

 protected:
  void OpeningRules() override {
    relation_.show();
    type_.show();
    levels_.Reload();
    if (request() != InsertRecord && sameWord(CVRV.TP_VARIABLE, "Fecha")) date = dayOfText(CVRV.DATO.str()).value_or(0);
    SetRelationControls();
    window().display();
  }

  Level TakeNewSelection() override {
    if (relation_.take() || type_.take()) {
      SetRelationControls();
      window().display();
    }
    return FormManager::TakeNewSelection();
  }

 public:
  void SetRelationControls() {
    Window& w = window();
    for (const char* c : {"?CVRV:TP_VARIABLE", "?CVRV:TP_VARIABLE:Prompt", "?CVRV:DATO", "?CVRV:DATO:Prompt"})
      w.enable(c);
    w.unhide("?CVRV:ARGUMENTO");
    w.unhide("?CVRV:ARGUMENTO:Prompt");
    w.hide("?Button4");
    w.hide("?Button5");
    const RelationRule* rule = ruleOf(CVRV.RELACION.str());
    std::string code = rule ? rule->code : "";
    if (code == "AG") {
      w.unhide("?Button4");
      for (const char* c : {"?CVRV:TP_VARIABLE", "?CVRV:TP_VARIABLE:Prompt", "?CVRV:DATO", "?CVRV:DATO:Prompt"})
        w.disable(c);
      CVRV.TP_VARIABLE = "Alfanumerica";
      type_.show();
    } else if (code == "No") {
      w.hide("?CVRV:ARGUMENTO");
      w.hide("?CVRV:ARGUMENTO:Prompt");
      CVRV.ARGUMENTO = "No";
    } else if (!rule || !rule->buttonWithLevel || StructureLevels::Find(rule->level)) {
      w.unhide("?Button4");
    }
    if (sameWord(CVRV.TP_VARIABLE, "Fecha")) w.unhide("?Button5");
  }

  // The argument accepted; false when refused (the focus is back on it).
  bool TakeArgument() {
    const RelationRule* rule = ruleOf(CVRV.RELACION.str());
    if (isBlank(CVRV.ARGUMENTO.str()) && !window().required("?CVRV:ARGUMENTO")) return true;
    if (!rule) return true;
    if (rule->level) return levels_.TakeCodeAccepted(*this, rule->level, "?CVRV:ARGUMENTO", CVRV.ARGUMENTO);
    if (!rule->exists || rule->exists()) return true;
    if (!callLookup(*rule, /*onArgument=*/true)) {
      selectField("?CVRV:ARGUMENTO");
      return false;
    }
    return true;
  }

  void TakeArgumentButton() {
    Update();
    const RelationRule* rule = ruleOf(CVRV.RELACION.str());
    if (rule && rule->level) {
      levels_.TakeCodeButton(upper(rule->code) == "CE" ? "ClaseEmpleado" : rule->level, CVRV.ARGUMENTO);
    } else if (rule && rule->lookup) {
      if (rule->exists) rule->exists();  // primes the lookup with the argument
      callLookup(*rule, /*onArgument=*/false);
    }
    Reset();
  }

  // The value accepted: a number kept as twelve digits, a date checked; false when refused.
  bool TakeValue() {
    if (sameWord(CVRV.TP_VARIABLE, "Numerica")) {
      std::optional<std::string> digits = twelveDigits(CVRV.DATO.str());
      if (!digits) return refuseValue("El Dato Numerico debe ser un numero entero de hasta 12 digitos");
      CVRV.DATO = *digits;
    } else if (sameWord(CVRV.TP_VARIABLE, "Fecha")) {
      std::optional<long> day = dayOfText(CVRV.DATO.str());
      if (!day) return refuseValue("La Fecha debe estar entre el 01.01.1801 y el 31.12.9999");
      date = *day;
      CVRV.DATO = *day == 0 ? std::string() : std::to_string(*day);
    }
    window().display();
    return true;
  }

  void TakeDateButton() {
    Update();
    if (!sameWord(CVRV.TP_VARIABLE, "Fecha")) return;
    long picked = framework().pickDate(dayOfText(CVRV.DATO.str()).value_or(0));
    CVRV.DATO = std::to_string(picked);
    date = picked;
    window().display();
  }

 private:
  bool refuseValue(const std::string& text) {
    message(text, "Revise", Icon::Exclamation);
    selectField("?CVRV:DATO");
    return false;
  }

  // The relation's lookup to select; true when completed (what it chose is written back). The
  // lookups that move the concept buffer get it back and read again.
  bool callLookup(const RelationRule& rule, bool onArgument) {
    std::vector<unsigned char> keptConcept = CPTV.image();
    bool completed = Run(callNumberOf(rule), SelectRecord) == RequestCompleted;
    if (completed) rule.chosen();
    bool reportsFailure = upper(rule.code) == "HO" || (onArgument && upper(rule.code) == "AG");
    if (rule.movesConcept) readConceptAgain(keptConcept, reportsFailure);
    return completed;
  }

  void readConceptAgain(const std::vector<unsigned char>& kept, bool report) {
    CPTV.setImage(kept);
    if (Access.CPTV.tryFetch(CPTV.CPTVLLAVE) == Level::Benign) return;
    if (report) {
      const ErrorStatus& e = errorStatus();
      message("ERROR" + e.text + "-" + std::to_string(e.code));
    } else {
      CPTV.clear();
    }
  }

  DropField& relation_;
  DropField& type_;
  StructureLevels levels_;
};

}  // namespace

void FrmCVRV() {
  Window w("Registro de Variables por Concepto Convenio ");
  w.setHelp("Qt1cv:FrmCVRV");
  w.addString("?CPTV:CPTCNV", CPTV.CPTCNV, "@s4");
  w.addString("?CPTV:DESCRIPCION", CPTV.DESCRIPCION, "@s60");
  w.addSheet("?CurrentTab");
  const std::string tab = "?Tab:1";
  w.addTab(tab, "General", "?CurrentTab");
  w.addPrompt("?CVRV:RELACION:Prompt", "Relación : ", "?CVRV:RELACION").in(tab);
  DropField relation(w, "?CVRV:RELACION", CVRV.RELACION, relationChoices(), tab);
  addPromptedEntry(w, "Argumento :", "?CVRV:ARGUMENTO", CVRV.ARGUMENTO, "@s20", tab);
  w.addButton("?Button4", "...").in(tab);
  addPromptedEntry(w, "Nombre de Variable :", "?CVRV:VARIABLE_", CVRV.VARIABLE_, "@s20", tab);
  w.addPrompt("?CVRV:TP_VARIABLE:Prompt", "Tipo de Variable :", "?CVRV:TP_VARIABLE").in(tab);
  DropField type(w, "?CVRV:TP_VARIABLE", CVRV.TP_VARIABLE,
                 {{"Fecha", "Fecha"}, {"Numerica", "Numerica"}, {"Alfanumerica", "Alfanumerica"}}, tab);
  addPromptedEntry(w, "Descripción :", "?CVRV:DESCRIPCION", CVRV.DESCRIPCION, "@s40", tab);
  w.addButton("?Button5", "C").in(tab);
  addPromptedEntry(w, "Dato :", "?CVRV:DATO", CVRV.DATO, "@s20", tab);
  w.addButton("?OK", "Aceptar").isDefault();
  w.addButton("?Cancel", "Cancelar");
  w.addButton("?Help", "Ayuda");

  VariableForm form(w, relation, type);
  w.addString("?LOC:FECHA", form.date, "@d6.").in(tab);
  form.setTranslator(moduleTranslator());
  form.setErrors(moduleErrors());
  form.addFile(Relate.CPTV);
  for (RelationManager* file : {&Relate.AGC, &Relate.AGR, &Relate.AGD, &Relate.RSI, &Relate.REL, &Relate.CTB,
                                &Relate.MTR, &Relate.NOM, &Relate.TNM, &Relate.CNM, &Relate.OFI, &Relate.TVA,
                                &Relate.BCU, &Relate.EMP, &Relate.TCOT, &Relate.HOR})
    form.addFile(*file);
  form.setCancelControl("?Cancel");
  form.setControlNames({"?CVRV:ARGUMENTO", "?Button4", "?CVRV:VARIABLE_", "?CVRV:DESCRIPCION", "?Button5",
                        "?CVRV:DATO", "?OK", "?Cancel", "?Help"});
  for (const auto& rule : relationRules())
    if (rule.lookup) form.addCall(callNumberOf(rule), rule.lookup);
  form.onAccepted("?CVRV:ARGUMENTO", [&form] {
    if (form.TakeArgument()) form.Reset();
  });
  form.onAccepted("?Button4", [&form] { form.TakeArgumentButton(); });
  form.onAccepted("?CVRV:DATO", [&form] { form.TakeValue(); });
  form.onAccepted("?Button5", [&form] { form.TakeDateButton(); });
  form.setDefaults([] {
    CVRV.CONVENIO = CPTV.CONVENIO;
    CVRV.CONCEPTO = CPTV.CONCEPTO;
    CVRV.RELACION = "No";
    CVRV.TP_VARIABLE = "Alfanumerica";
  });
  form.setActionText({"Adding a CVRV Record", "Changing a CVRV Record"});
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMCVRV@F", FrmCVRV);

}  // namespace qt1cv
