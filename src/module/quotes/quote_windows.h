// What the quote windows share: the warnings about the general parameters they give as they
// open, the trace switch they hand to the engines, the header, validity and code lookup of the
// quote-item forms, the columns of the quote-item lists, the engine buttons, and the list of
// quote lines that the management window opens as a browse and as the lookup of its quote number.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/ui/framework_services.h"

namespace qt1cv {

class BrowseClass;
class Field;
class FileManager;
class FormManager;
class Key;
class Window;
class WindowManager;

// What the two quote-item forms share: above the sheet "?CurrentTab" the agreement in CNV and the
// item's owner; the validity group of the item's two dates with their "C" buttons; the module's
// translator and errors, the agreement as the audit record, the cancel button, the date pickers
// and the action texts.
void addQuoteItemHeader(Window& window);
void addValidityGroup(Window& window, const std::string& tab);
void setUpQuoteItemForm(FormManager& form);

// The table in which a quote item of the current type names its code (CNVZ:CODIGOTIPO), and the
// table's lookup.
struct ItemCodeTable {
  FileManager& file;
  const Key& key;
  Field& code;
  void (*lookup)();
  std::function<void()> primeRest;  // the key fields before the code
};
// The table's key primed: the fields before the code, then the item's code.
void primeKey(const ItemCodeTable& table);
// The lookup to select, called as it is, outside the window's numbered calls; true when a row
// was chosen (it is then in the table's buffer).
bool chosenIn(const ItemCodeTable& table);

// The one row of the general parameters read into VSY. No row: "Revise Parámetros Generales ";
// then, when the basic-salary concept is blank (also with no row): "Revise parametros generales
// Concepto del basico". Both only inform.
void warnAboutGeneralParameters();

// Qt1cv:WingestionCNVDEBUG ("Visualizar proceso de Gestion de Convenios", default 0): the trace
// switch of the engine runs, 0 to 9 (a larger value counts as 9, a negative or unreadable one as 0).
int quoteDebugSetting();

// The headings in which the lists of quote items (CNVZ) differ.
struct QuoteListHeadings {
  const char* owner;          // the agreement's or the contract's code
  bool rate;                  // a column of the rate after the quantity
  const char* firstDate;      // the validity's first and last days
  const char* lastDate;
  const char* datesGroup;
  const char* ivaIndicator;   // the IVA indicator and percentage
  const char* ivaGroup;
  const char* quoteNumber;    // CNVZ:CNVCZ
};
// The list "?Browse:1" of quote items: owner, description, type, code, quantity, [rate,] validity,
// AIU, IVA and administration indicators and percentages, quote number and number of the type.
void addQuoteItemList(Window& window, const QuoteListHeadings& headings);
// The fields the list's columns show, into its browse.
void addQuoteItemFields(BrowseClass& browse, const QuoteListHeadings& headings);

// A button that runs a quote engine with an option. A run that writes needs the user's right to
// do so (a generation adds, an approval changes, a deletion deletes; a print only reads): with
// some rights the buttons of the others stay hidden, with none they show disabled, as the update
// buttons of a browse do for a window that only shows.
struct EngineButton {
  const char* control;
  int option;
  bool RightsFlags::*right = nullptr;  // nullptr: any right
};

// The engine buttons of a quote window, and the buttons it shows only beside a budget; they follow
// the budget of the code in GLO:CONVENIO.
class EngineButtons {
 public:
  // `quotable`: whether the window's code may be quoted at all (it has quote items).
  EngineButtons(WindowManager& window, std::vector<EngineButton> engines, std::vector<std::string> withBudget,
                std::function<bool()> quotable);

  const std::vector<EngineButton>& engines() const { return engines_; }
  // Every button hidden; then, when the code may be quoted, "Generacion" alone while it has no
  // budget, the other engine buttons and those shown beside a budget once it has one.
  void configure();
  // `engine`, the call of the button's option, when the window's rights grant its run; the
  // engine buttons are disabled while it goes on and follow the budget once it is over. The
  // window offers "Generacion" only while the code has no budget, and tells the generation so.
  void run(const EngineButton& button, const std::function<void()>& engine);

 private:
  bool granted(const EngineButton& button) const;
  void show(const EngineButton& button);

  WindowManager& window_;
  std::vector<EngineButton> engines_;
  std::vector<std::string> withBudget_;
  std::function<bool()> quotable_;
};

// "Cotizaciones para el Convenio": every quote line (CNVZ) of the file under a tab that shows the
// agreement in the CNV buffer. With an update form it is the browse (insert, change and delete
// run the form as the user's rights allow); without one the select list. `quotationOnly` keeps
// only the lines whose agreement is in quotation (state 'C'), through a condition the database
// applies, and the caller's CNV buffer is as it was when the list returns.
struct QuoteLinesList {
  std::string procedure;
  void (*form)() = nullptr;
  bool quotationOnly = false;
};
void runQuoteLinesList(const QuoteLinesList& list);

}  // namespace qt1cv
