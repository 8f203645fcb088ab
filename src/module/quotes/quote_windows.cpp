/*
 * Builds the parts that the quote windows have in common and decides which engine buttons a user
 * sees. The column table feeds both the visible list and its browse, which keeps headings and
 * fields in step. EngineButtons hides everything, then shows what the rights and the existence of
 * a budget allow, and does so again after each engine run. runQuoteLinesList puts the list
 * together as a browse or as a lookup, depending on whether it gets a form.
 */
#include "module/quotes/quote_windows.h"

#include <algorithm>
#include <optional>

#include "module/frame/module.h"
#include "module/frame/module_window.h"
#include "module/quotes/quote_run.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "runtime/core/text.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/form_manager.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/sql_loop.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

// Heading and field are kept as a pair, so a column added or moved in the table changes the list
// and the browse together.
struct QuoteColumn {
  ColumnState column;
  Field* field;
};

std::vector<QuoteColumn> quoteItemColumns(const QuoteListHeadings& h) {
  std::vector<QuoteColumn> columns = {{{h.owner, "", "@s20", 12}, &CNVZ.CONVENIO},
                                      {{"Descripción", "", "@s150", 40}, &CNVZ.DESCRIPCION},
                                      {{"Tipo", "", "@s1", 4}, &CNVZ.TIPOCTZ},
                                      {{"Codigo del Tipo", "", "@s20", 14}, &CNVZ.CODIGOTIPO},
                                      {{"Cantidad", "", "@n10.2", 10, Align::Right}, &CNVZ.VALORTIPO}};
  // The rate takes sixth place and moves the rest along: 15 columns without it, 16 with it.
  // addQuoteItemList and addQuoteItemFields therefore need headings with the same `rate`, or the
  // values from the sixth column on would stand under the wrong headings.
  if (h.rate) columns.push_back({{"Tarifa", "", "@n14.2", 14, Align::Right}, &CNVZ.TARIFA});
  columns.insert(columns.end(),
                 {{{h.firstDate, h.datesGroup, "@d6.", 10}, &CNVZ.FECHA_INI_DATE},
                  {{h.lastDate, h.datesGroup, "@d6.", 10}, &CNVZ.FECHA_FIN_DATE},
                  {{"Indicador de AIU ?", "AIU", "@s1", 4}, &CNVZ.IND_AIU},
                  {{"Porcentaje AIU", "AIU", "@n8.2", 8, Align::Right}, &CNVZ.PORCT_AIU},
                  {{h.ivaIndicator, h.ivaGroup, "@s1", 4}, &CNVZ.IND_IVA},
                  {{"Porcentaje IVA", h.ivaGroup, "@n8.2", 8, Align::Right}, &CNVZ.PORCT_IVA},
                  {{"Indicador de Admon ?", "Administracion", "@s1", 4}, &CNVZ.IND_ADMON},
                  {{"Porcentaje ADMON", "Administracion", "@n8.2", 8, Align::Right}, &CNVZ.PORCT_ADMON},
                  {{h.quoteNumber, "", "@n-14", 14, Align::Right}, &CNVZ.CNVCZ},
                  {{"Numero", "", "@n10.2", 10, Align::Right}, &CNVZ.NROTIPO}});
  return columns;
}

}  // namespace

void addQuoteItemList(Window& w, const QuoteListHeadings& h) {
  std::vector<ColumnState> columns;
  for (const QuoteColumn& c : quoteItemColumns(h)) columns.push_back(c.column);
  w.addList("?Browse:1", std::move(columns)).status("Consultando Clases de Día");
}

void addQuoteItemFields(BrowseClass& b, const QuoteListHeadings& h) {
  for (const QuoteColumn& c : quoteItemColumns(h)) b.AddField(*c.field);
}

void warnAboutGeneralParameters() {
  ensureOpen(Access.VSY);
  SqlQueryLoop parameters(Access.VSY, SqlOnError::A(" "));
  bool found = parameters.open("SELECT * FROM VSY") && parameters.next();
  if (found) {
    while (parameters.next()) {  // ends the statement
    }
  } else {
    // Clearing keeps a concept left from an earlier read from passing the blank test below; with
    // no row, both messages appear.
    VSY.clear();
    message("Revise Parámetros Generales ", "!!! Atencion !!! ", Icon::Stop);
  }
  if (isBlank(VSY.CPTO_BASICO.str()))
    message("Revise parametros generales Concepto del basico", "!!! Atencion !!! ", Icon::Stop);
}

int quoteDebugSetting() {
  double value = numberIn(LEERVSV("Qt1cv:WingestionCNVDEBUG", 0, "Visualizar proceso de Gestion de Convenios",
                                  "Numerica", "0"));
  // Limited before the cast, so that even a huge value fits an int: 12 gives 9, -1 gives 0 and 2.7
  // gives 2.
  return static_cast<int>(std::clamp(value, 0.0, 9.0));
}

void addQuoteItemHeader(Window& w) {
  w.setHelp("Qt1cv:frmCNV");
  w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20");
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30");
  w.addString("?CNVZ:CONVENIO", CNVZ.CONVENIO, "@s20");
  w.addSheet("?CurrentTab");
}

void addValidityGroup(Window& w, const std::string& tab) {
  w.addGroup("?Group1", "Fecha de Vigencia  ").in(tab);
  addPromptedEntry(w, "Inicial :", "?CNVZ:FECHA_INI_DATE", CNVZ.FECHA_INI_DATE, "@d6.", "?Group1");
  // The names "?Button5" and "?Button6" are the link to setUpQuoteItemForm, which ties them to the
  // same two dates; rename them in both places.
  w.addButton("?Button5", "C").in("?Group1");
  addPromptedEntry(w, "Final :", "?CNVZ:FECHA_FIN_DATE", CNVZ.FECHA_FIN_DATE, "@d6.", "?Group1");
  w.addButton("?Button6", "C").in("?Group1");
}

void setUpQuoteItemForm(FormManager& form) {
  form.setTranslator(moduleTranslator());
  form.setErrors(moduleErrors());
  form.addFile(Relate.CNV);
  form.setAuditRecord(CNV);
  form.setCancelControl("?Cancel");
  form.addDateButton("?Button5", CNVZ.FECHA_INI_DATE);
  form.addDateButton("?Button6", CNVZ.FECHA_FIN_DATE);
  form.setActionText({"Record Will Be Added", "Record Will Be Changed"});
}

// Only fills the key fields in the table's buffer; the read through `t.key` is left to the caller.
void primeKey(const ItemCodeTable& t) {
  t.primeRest();
  t.code = CNVZ.CODIGOTIPO;
}

bool chosenIn(const ItemCodeTable& t) {
  // Request and answer travel through globals: the request is set before the call, and the
  // response is read straight after it, before another window can change it.
  GlobalRequest = SelectRecord;
  t.lookup();
  return GlobalResponse == RequestCompleted;
}

EngineButtons::EngineButtons(WindowManager& window, std::vector<EngineButton> engines,
                             std::vector<std::string> withBudget, std::function<bool()> quotable)
    : window_(window),
      engines_(std::move(engines)),
      withBudget_(std::move(withBudget)),
      quotable_(std::move(quotable)) {}

// The null test must come first, since a null member pointer cannot be applied to the rights.
bool EngineButtons::granted(const EngineButton& b) const { return !b.right || window_.rights().*(b.right); }

// Three outcomes: a granted button is shown enabled; one not granted stays hidden if the user has
// some other right, and is shown disabled if the user has none. It never hides a button, so
// configure() has to hide them all beforehand.
void EngineButtons::show(const EngineButton& b) {
  bool granted = this->granted(b);
  if (window_.RightsSum() != 0 && !granted) return;
  window_.window().unhide(b.control);
  if (granted) window_.window().enable(b.control);
  else window_.window().disable(b.control);
}

void EngineButtons::configure() {
  Window& w = window_.window();
  for (const EngineButton& b : engines_) w.hide(b.control);
  for (const std::string& c : withBudget_) w.hide(c);
  if (quotable_()) {
    bool budget = ExistePresupuesto();
    // Without a budget, option 2 gives true != false and is shown, while option 3 gives false !=
    // false and is not; with a budget both results turn round.
    for (const EngineButton& b : engines_)
      if ((b.option == 2) != budget) show(b);
    if (budget)
      for (const std::string& c : withBudget_) w.unhide(c);
  }
  w.display();
}

void EngineButtons::run(const EngineButton& button, const std::function<void()>& engine) {
  if (!granted(button)) return;
  for (const EngineButton& b : engines_) window_.window().disable(b.control);
  window_.window().display();
  {
    // The inner block ends the guard before configure() runs, so the mark covers the engine call
    // alone. It is set for option 2 only, the one that depends on the budget being absent.
    std::optional<GenerationOfMissingBudget> missing;
    if (button.option == 2) missing.emplace();
    engine();
  }
  // The run may have created or deleted the budget, so the buttons are worked out afresh, which
  // also undoes the disabling above.
  configure();
}

void runQuoteLinesList(const QuoteLinesList& s) {
  const bool selectList = s.form == nullptr;
  const QuoteListHeadings headings = {.owner = "Convenio",
                                      .rate = false,
                                      .firstDate = "Fecha Inicial",
                                      .lastDate = "Fecha Final",
                                      .datesGroup = "",
                                      .ivaIndicator = selectList ? "Indicador de IVA?" : "Ind IVA",
                                      .ivaGroup = "IVA",
                                      .quoteNumber = selectList ? "CNVCZ" : "Cotizacion"};
  // Taken before the window opens, while CNV still holds the caller's record; it is put back only
  // after the window's block has closed, so nothing in there can overwrite it again.
  const std::vector<unsigned char> callersAgreement = CNV.image();
  {
    Window w("Cotizaciones para el Convenio");
    w.setHelp("Qt1cv:BrwCNV");
    w.addSheet("?CurrentTab");
    w.addTab("?Tab:1", "Por Cotizacion", "?CurrentTab");
    w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20").in("?Tab:1");
    w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30").in("?Tab:1");
    addQuoteItemList(w, headings);
    if (selectList) {
      w.addButton("?Select:2", "&Seleccionar");
      w.addButton("?Close", "Salir");
      w.addButton("?Help", "Ayuda");
    } else {
      addBrowseButtons(w);
    }

    WindowManager m(w, s.procedure);
    ModuleWindow furniture(m, /*minimumSize=*/false);
    m.addFile(Relate.CNVZ);
    m.addFile(Relate.CNV);
    if (selectList) m.setControlNames({"?Select:2", "?Close", "?Help"});
    else m.setControlNames({"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Close", "?Help"});
    m.AddItem("?Close", RequestCancelled);
    if (!selectList) m.addCall(1, s.form);

    BrowseClass b(m, "?Browse:1", Access.CNVZ);
    b.SetSelectControl("?Select:2");
    if (!selectList) {
      b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
      // This 1 is the number under which addCall registered the form above; the two must agree.
      b.SetUpdateProcedure(1);
    }
    b.AddSortOrder(CNVZ.CNVZLLAVE);
    // The condition looks up each line's agreement by its code. Once AprobarCotizacion has set an
    // agreement's state to 'A', its lines no longer appear in this list.
    if (s.quotationOnly)
      b.SetSqlFilter(sqlExists({FieldLink(CNV.CONVENIO, CNVZ.CONVENIO)}, SqlText("CNV.ESTADO = ") + FNSQLFMT("C")));
    addQuoteItemFields(b, headings);
    // The window runs inside this call, so the files, controls, order and filter all have to be
    // set up before it.
    runProcedure(m);
  }
  if (s.quotationOnly) CNV.setImage(callersAgreement);
}

}  // namespace qt1cv
