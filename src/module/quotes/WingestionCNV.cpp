// Qt1cv:WingestionCNV, "Gestion para el  Convenio": the quote hub of the agreement in the CNV
// buffer. It opens the agreement's quote lines, runs the staffing quote engine to generate,
// print, approve or delete the agreement's budget, checks a quote line by its number, and opens
// the agreement's services, articles and trades. The engine buttons follow the agreement's state
// after every run: no lines (or a line whose agreement is missing), none; lines without a budget,
// "Generacion"; a budget, "Impresion", "Aprobacion" and "Extracion"; and after a generation, a
// print or an approval that left the agreement out of quotation, none. A run that writes needs
// the user's right to do so (generation adds, approval changes, deletion deletes): with some
// rights the buttons of the others are hidden, with none they stay in sight, disabled. While a
// run is going on the engine buttons are disabled. A generation that finds the budget another
// user has generated since the window offered it writes nothing and says so.
#include <cstdint>
#include <limits>
#include <string>

#include "module/frame/exports.h"
#include "module/frame/module.h"
#include "module/parameters/parameters.h"
#include "module/quotes/quote_items.h"
#include "module/quotes/quote_windows.h"
#include "module/quotes/quotes.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/sql_loop.h"
#include "runtime/ui/toolbar.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

const std::vector<EngineButton> kEngineButtons = {{"?Button1:2", 2, &RightsFlags::add},
                                                  {"?Button1:3", 3},
                                                  {"?Button1:4", 4, &RightsFlags::change},
                                                  {"?Button10", 5, &RightsFlags::remove}};

// The state of the agreement's quote lines (LOC:Estado).
enum LinesState { LinesChecked = 0, NoLines = 1, AgreementMissing = 2, NotInQuotation = 3 };

class QuoteHub : public WindowManager {
 public:
  QuoteHub(Window& w) : WindowManager(w, "Qt1cv:WingestionCNV") {}

  int debug = 0;  // LOC:DEBUG

 protected:
  void OpeningRules() override {
    warnAboutGeneralParameters();
    debug = quoteDebugSetting();
    agreement_ = CNV.CONVENIO.clip();
    GLO.CONVENIO = agreement_;
    action_ = 0;
    buttons_.configure();
    window().display();
  }

  Level TakeAccepted() override {
    Level l = WindowManager::TakeAccepted();
    for (const EngineButton& b : buttons_.engines())
      if (accepted(b.control)) {
        Update();
        action_ = b.option;
        buttons_.run(b, [&] {  // LlamarCotizador
          O_COTIZAR("N", static_cast<unsigned char>(action_), agreement_.c_str(), static_cast<unsigned char>(debug));
        });
      }
    if (accepted("?GLO:CNSCNVZ")) TakeQuoteNumber();
    if (accepted("?CallLookup")) TakeQuoteNumberButton();
    return l;
  }

 private:
  // VerificarLineasCotizacion: every line of the agreement has its agreement, in quotation when
  // the run just made was a generation, a print or an approval.
  LinesState CheckLines() {
    LinesState state = NoLines;
    quoteItemsLoop().each(quoteItemsStatement(), [&] {
      if (state == AgreementMissing || state == NotInQuotation) return;
      state = LinesChecked;
      CNV.clear();
      CNV.CONVENIO = CNVZ.CONVENIO;
      if (Access.CNV.tryFetch(CNV.CNVLLAVE) != Level::Benign) state = AgreementMissing;
      else if (action_ >= 2 && action_ <= 4 && CNV.ESTADO.str() != "C") state = NotInQuotation;
    });
    return state;
  }

  // "Consultar Cotizacion" accepted: a number that is not a quote line opens the select list.
  void TakeQuoteNumber() {
    const auto number = GLO.CNSCNVZ.get();
    auto stored = [number] {
      // A line's number is a LONG: a larger one is no line, not the line of its low 32 bits.
      if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        return false;
      CNVZ.CNVCZ = number;
      return Access.CNVZ.tryFetch(CNVZ.CNVZLLAVE0) == Level::Benign;
    };
    // A number of 0 counts as a blank entry.
    if (!CheckedEntry(*this, "?GLO:CNSCNVZ", number != 0 ? std::to_string(number) : std::string(), 1, stored,
                      [] { GLO.CNSCNVZ = CNVZ.CNVCZ.lng(); }))
      return;
    Reset();
  }

  void TakeQuoteNumberButton() {
    Update();
    CNVZ.CNVCZ = GLO.CNSCNVZ.get();
    if (Run(1, SelectRecord) == RequestCompleted) GLO.CNSCNVZ = CNVZ.CNVCZ.lng();
    Reset(true);
  }

  std::string agreement_;  // LOC:Convenio
  int action_ = 0;         // LOC:Accion
  // ConfigurarBotonesGestion: the engine buttons follow the lines' state and the budget.
  EngineButtons buttons_{*this, kEngineButtons, {}, [this] { return CheckLines() == LinesChecked; }};
};

void managementTab(Window& w, int& debug) {
  const std::string tab = "?Tab:2";
  w.addTab(tab, "De la Gestion", "?CurrentTab");
  addPromptedEntry(w, "Visualizar ===> Qt1cv:WingestionCNVDEBUG", "?loc:debug", debug, "@n1", tab)
      .status("Tipo de Nómina");
  addPromptedEntry(w, "Consultar Cotizacion :", "?GLO:CNSCNVZ", GLO.CNSCNVZ, "@n14", tab)
      .tip("Cotizacion")
      .status("Cotizacion");
  w.addButton("?CallLookup", "...").in(tab);
  w.addButton("?Button1:2", "Generacion").in(tab);
  w.addButton("?Button1:3", "Impresion").in(tab);
  w.addButton("?Button1:4", "Aprobacion").in(tab);
  w.addButton("?Button10", "Extracion").in(tab);
}

}  // namespace

void WingestionCNV() {
  Window w("Gestion para el  Convenio");
  w.setHelp("Qt1cv:WingestionCNV");
  w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20");
  w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30");
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Del Registo", "?CurrentTab");
  w.addButton("?Button1", "Cotizaciones").in("?Tab:1");
  QuoteHub m(w);
  managementTab(w, m.debug);
  w.addTab("?Tab:3", "De la Parametrizacion", "?CurrentTab");
  w.addButton("?Button3", "Servicios por Convenio").in("?Tab:3");
  w.addButton("?Button2", "Insumos por Convenio").in("?Tab:3");
  w.addButton("?Button5", "Oficios por Convenio").in("?Tab:3");
  w.addButton("?Close", "&Salir");

  ToolbarClass toolbar;
  m.setToolbar(toolbar);
  m.setTranslator(moduleTranslator());
  m.setErrors(moduleErrors());
  for (RelationManager* file : {&Relate.CCOV, &Relate.CNVA, &Relate.CNVO, &Relate.CNVS, &Relate.CNVZ, &Relate.PTOM,
                                &Relate.RRU, &Relate.VSV, &Relate.VSY, &Relate.CNV, &Relate.CPC, &Relate.CPV,
                                &Relate.CNVR})
    m.addFile(*file);
  m.setControlNames({"?Button1", "?loc:debug", "?GLO:CNSCNVZ", "?CallLookup", "?Button1:2", "?Button1:3",
                     "?Button1:4", "?Button10", "?Button3", "?Button2", "?Button5", "?Close"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, [] { SlcCNVZ("G"); });
  m.addButtonCall("?Button1", BrwCNVZ);
  m.addButtonCall("?Button3", BrwCNVS);
  m.addButtonCall("?Button2", BrwCNVA);
  m.addButtonCall("?Button5", BrwCNVO);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:WINGESTIONCNV@F", WingestionCNV);

}  // namespace qt1cv
