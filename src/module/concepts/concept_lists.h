// The lists the concept windows share: the concepts of one agreement (the concept browse and the
// select of the agreement in the CNV buffer), and the variables of the highlighted concept (both
// concept browses).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/ui/browse.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

// The agreement of the CNV buffer at the top of the window, and the tab "Por &Concepto" with the
// concept locator (?CPTV:CPTCNV) in the sheet ?CurrentTab.
void addAgreementHeader(Window& window);
// The concept list ?Browse:1 of one agreement's concepts, its columns in their order.
void addAgreementConceptList(Window& window);

// The concepts of the agreement in the CNV buffer, by concept code, each with its master's
// description; typing under "Concepto :" locates a concept.
class AgreementConcepts {
 public:
  explicit AgreementConcepts(WindowManager& manager);
  BrowseClass& browse() { return browse_; }

 private:
  BrowseClass browse_;
};

// The rest of a concept browse's window below its concept list: the list's buttons (?Insert:3,
// ?Change:3 the default, ?Delete:3), the sheet ?Sheet2 with its tab "Variables" (the variable list
// ?Browse:2, its buttons ?Insert, ?Change, ?Delete and "Duplicacion de Variables" ?Button7), and
// "Salir" and "Ayuda".
void addConceptBrowseButtonsAndVariables(Window& window);
// What both concept browses call: the concept form as procedure 1, the variable form as 2, the
// copy of variables from ?Button7; "Salir" cancels.
void declareConceptBrowseCalls(WindowManager& manager, void (*conceptForm)());

// What the first "Dato" column shows: a "Fecha" variable's day number as a date, any other value
// as stored.
std::string variableValueShown();
// The day number a "Fecha" variable's value holds as decimal digits (blanks around it allowed);
// none for blank text or any other. Each caller checks the range it accepts.
std::optional<long> storedDayNumber(const std::string& value);

// The variables of the concept highlighted in the concept list (the CPTV buffer), by name, as
// update list 2; the list follows the highlight.
class ConceptVariables {
 public:
  explicit ConceptVariables(WindowManager& manager);
  BrowseClass& browse() { return browse_; }

 private:
  BrowseClass browse_;
};

}  // namespace qt1cv
