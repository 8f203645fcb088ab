/*
 * Builds the concept list and the variable list of the concept browses, with the window parts
 * around them. The first list is ranged on the agreement in CNV, the second on the concept and
 * agreement in CPTV, so the highlighted concept decides which variables are listed. The window
 * functions create controls by name and the list classes attach to those same names, so both sides
 * must agree. The variable list opens its form by a call number declared with the window manager.
 */
#include "module/concepts/concept_lists.h"

#include <charconv>

#include "module/concepts/concepts.h"
#include "platform/datamodule/files.h"
#include "runtime/core/date.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

void addAgreementHeader(Window& w) {
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por &Concepto", "?CurrentTab");
  w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20").in("?Tab:1");
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30").in("?Tab:1");
  // The control carries the name of CPTCNV but edits CPTV.CONCEPTO. AgreementConcepts names it as
  // its entry locator, so a rename here must be made there too.
  addPromptedEntry(w, "Concepto :", "?CPTV:CPTCNV", CPTV.CONCEPTO, "@s4", "?Tab:1");
}

void addAgreementConceptList(Window& w) {
  w.addList("?Browse:1", {{"Concepto", "De los Conceptos", "@s4", 4},
                          {"Descripcion", "De los Conceptos", "@s60", 60},
                          {"del Convenio", "De los Conceptos", "@s4", 4},
                          {"Descripcion", "De los Conceptos", "@s60", 60},
                          {"Prioridad Liquidacion", "", "@n01", 10},
                          {"Facturacion", "Politicas de", "@s5", 5},
                          {"Contable", "Politicas de", "@s16", 16},
                          {"Convenio", "", "@s20", 20}});
}

AgreementConcepts::AgreementConcepts(WindowManager& manager) : browse_(manager, "?Browse:1", Access.CPTV) {
  BrowseClass& b = browse_;
  b.AddSortOrder(CPTV.CPTVLLAVE1);
  b.AddRange(CPTV.CONVENIO, CNV.CONVENIO);
  b.AddEntryLocator("?CPTV:CPTCNV");
  b.AddDisplayLookup(Access.CPT, CPT.CPTLLAVE, CPT.CONCEPTO, CPTV.CONCEPTO);
  // These follow the column order of addAgreementConceptList: the fourth, the master's
  // CPT.DESCRIPCION, falls under the second "Descripcion". Move or add a field together with its
  // column.
  for (Field* f : {&CPTV.CONCEPTO, &CPTV.DESCRIPCION, &CPTV.CPTCNV, &CPT.DESCRIPCION, &CPTV.PRIORIDAD, &CPTV.POL_FCT,
                   &CPTV.POLCONTABLE, &CPTV.CONVENIO})
    b.AddField(*f);
}

void addConceptBrowseButtonsAndVariables(Window& w) {
  w.addButton("?Insert:3", "&Insertar");
  w.addButton("?Change:3", "&Cambiar").isDefault();
  w.addButton("?Delete:3", "&Borrar");
  w.addSheet("?Sheet2");
  w.addTab("?Tab:2", "Variables", "?Sheet2");
  w.addList("?Browse:2", {{"Relacion", "", "@s2", 2},
                          {"Argumento", "", "@s20", 20},
                          {"Nombre", "Variable", "@s20", 20},
                          {"Descripción", "Variable", "@s40", 40},
                          {"Dato", "", "@s20", 20},
                          {"Tipo de Variable", "", "@s12", 12},
                          {"Dato", "", "@s20", 20},
                          {"Concepto", "", "@s4", 4},
                          {"Convenio", "", "@s20", 20}})
      .in("?Tab:2");
  w.addButton("?Insert", "&Insertar").in("?Tab:2");
  w.addButton("?Change", "&Cambiar").in("?Tab:2");
  w.addButton("?Delete", "&Borrar").in("?Tab:2");
  w.addButton("?Button7", "Duplicacion de Variables").in("?Tab:2");
  w.addButton("?Close", "Salir");
  w.addButton("?Help", "Ayuda");
}

void declareConceptBrowseCalls(WindowManager& m, void (*conceptForm)()) {
  m.addFile(Relate.CNV);
  m.addFile(Relate.CPT);
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, conceptForm);
  // ConceptVariables passes this number to SetUpdateProcedure, so the two must change together.
  m.addCall(2, FrmCVRV);
  m.addButtonCall("?Button7", DupCVRV);
}

std::string variableValueShown() {
  if (upper(CVRV.TP_VARIABLE.clip()) != upper("Fecha")) return CVRV.DATO.str();
  std::optional<long> day = storedDayNumber(CVRV.DATO.str());
  // Text that is no number, zero, a negative day or one past openEndDate() shows as blank; the
  // stored text can still be read in the later "Dato" column.
  if (!day || *day <= 0 || *day > openEndDate()) return {};
  static const Picture date = Picture::parse("@D6.");
  return date.formatDate(*day);
}

std::optional<long> storedDayNumber(const std::string& value) {
  std::string text = trim(value);
  long day = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), day);
  // The whole trimmed text must be one number: " 75000 " gives 75000, while "75000x" leaves `end`
  // before the x and gives none. A number too large for long sets `error`. A minus sign is
  // accepted, so "-5" gives -5 and is left to the caller's range check.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return day;
}

ConceptVariables::ConceptVariables(WindowManager& manager) : browse_(manager, "?Browse:2", Access.CVRV) {
  BrowseClass& b = browse_;
  b.SetSheet("?Sheet2");
  b.AddSortOrder(CVRV.CVRVLLAVE);
  // The concept and its agreement are the key's first components: a range, not a filter, so the
  // list costs the same whatever other agreements hold under the same concept code.
  b.AddRange(CVRV.CONCEPTO, CPTV.CONCEPTO);
  b.AddRange(CVRV.CONVENIO, CPTV.CONVENIO);
  b.AddStepLocator();
  b.AddField(CVRV.RELACION);
  b.AddField(CVRV.ARGUMENTO);
  b.AddField(CVRV.VARIABLE_);
  b.AddField(CVRV.DESCRIPCION);
  // Fifth in order, under the first "Dato" heading; the raw CVRV.DATO comes seventh, under the
  // second.
  b.AddField(Binding::computed(variableValueShown));
  b.AddField(CVRV.TP_VARIABLE);
  b.AddField(CVRV.DATO);
  b.AddField(CVRV.CONCEPTO);
  b.AddField(CVRV.CONVENIO);
  b.SetUpdateControls("?Insert", "?Change", "?Delete");
  b.SetUpdateProcedure(2);
}

}  // namespace qt1cv
