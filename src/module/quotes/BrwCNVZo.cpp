// Qt1cv:BrwCNVZo, "Cotizaciones para el Convenio": the quote window of cleaning-service
// contracts. Until a contract is chosen the list shows every quote item and no engine button;
// once one is chosen (typed, or through the contract lookup) it shows that contract's items, read
// by key, and GLO:CNV_D holds the contract's agreement. Items are kept through the contract
// quote-item form; the engine buttons run the cleaning-services engine to generate, approve
// ("Facturacion") or delete ("Extraccion") the contract's budget; "Desgloce" and "Definitiva"
// print the breakdown of the highlighted item and the final summary; "Duplicar Item" adds a copy
// of the highlighted item under a number of its own. The buttons follow the budget after every
// run, form and lookup: no contract or no items, none; items without a budget, "Generacion"; a
// budget, the other four. A generation that finds the budget another user has generated since
// the window offered it writes nothing and says so.
#include <string>

#include "module/frame/exports.h"
#include "module/frame/module.h"
#include "module/frame/module_window.h"
#include "module/parameters/parameters.h"
#include "module/quotes/quote_run.h"
#include "module/quotes/quote_windows.h"
#include "module/quotes/quotes.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/sql_loop.h"
#include "runtime/ui/window_manager.h"

namespace qt1cv {

namespace {

const std::vector<EngineButton> kEngineButtons = {
    {"?Button8", 2, &RightsFlags::add}, {"?Button10", 4, &RightsFlags::change}, {"?Button11", 5, &RightsFlags::remove}};
const std::vector<std::string> kReportButtons = {"?Button9", "?Button12"};

const QuoteListHeadings kHeadings = {.owner = "Contrato",
                                     .rate = true,
                                     .firstDate = "Inicial",
                                     .lastDate = "Final",
                                     .datesGroup = "Fechas",
                                     .ivaIndicator = "IVA",
                                     .ivaGroup = "iVA",
                                     .quoteNumber = "Cotizacion"};

// Orders of the list: the chosen contract's items (a range on the key), or every item.
constexpr int kContractItems = 1;
constexpr int kEveryItem = 2;

class ContractQuotes : public WindowManager {
 public:
  explicit ContractQuotes(Window& w) : WindowManager(w, "Qt1cv:BrwCNVZo") {}

  void setList(BrowseClass& list) { list_ = &list; }
  bool contractChosen() const { return contractChosen_; }

  // ConfigurarBotonesCotizacion.
  void ConfigureButtons() { buttons_.configure(); }

 protected:
  void OpeningRules() override {
    GLO.CONVENIO = "";
    warnAboutGeneralParameters();
    debug_ = quoteDebugSetting();
    ConfigureButtons();
  }

  Level TakeAccepted() override {
    Level l = WindowManager::TakeAccepted();
    for (const EngineButton& b : buttons_.engines())
      if (accepted(b.control)) {
        Update();
        CallEngine(b);
      }
    if (accepted("?GLO:CONVENIO")) TakeContract();
    if (accepted("?CallLookup")) TakeContractButton();
    if (accepted("?Button9")) Breakdown();
    if (accepted("?Button12")) FinalSummary();
    if (accepted("?Button13")) DuplicateItem();
    return l;
  }

 private:
  // LlamarCotizadorAseo.
  void CallEngine(const EngineButton& b) {
    buttons_.run(b, [&] {
      std::string contract = GLO.CONVENIO.get();
      O_COTIZAR_ASEO("G", static_cast<unsigned char>(b.option), contract.c_str(), static_cast<unsigned char>(debug_));
    });
  }

  // The contract typed: one that is not in the file opens the contract lookup.
  void TakeContract() {
    if (!isBlank(GLO.CONVENIO.get()) || window().required("?GLO:CONVENIO")) {
      CNVT.NROCONTRATO = GLO.CONVENIO.get();
      if (Access.CNVT.tryFetch(CNVT.CNVTLLAVE) != Level::Benign) {
        LookUpTypedContract();
        return;
      }
    }
    Reset();
    ContractTaken();
  }

  void LookUpTypedContract() {
    if (Run(1, SelectRecord) == RequestCompleted && TakeChosenContract()) {
      Reset();
      ContractTaken();
    } else {
      window().select("?GLO:CONVENIO");
    }
    ConfigureButtons();  // once the lookup is over, as after every procedure the window runs
  }

  void TakeContractButton() {
    Update();
    CNVT.NROCONTRATO = GLO.CONVENIO.get();
    if (Run(1, SelectRecord) == RequestCompleted) TakeChosenContract();
    Reset(true);
    ContractTaken();
    ConfigureButtons();  // once the lookup is over, as after every procedure the window runs
  }

  // The chosen contract into GLO:CONVENIO; a number longer than it holds is refused (the contract
  // shown stays the one before), so that no item is kept under a cut number that may be another
  // contract's.
  bool TakeChosenContract() {
    std::string chosen = CNVT.NROCONTRATO.clip();
    if (characterCount(chosen) > GLO.CONVENIO.capacity()) {
      message("El contrato elegido (" + chosen + ") no cabe en el campo", "Atencion", Icon::Exclamation);
      CNVT.clear();
      CNVT.NROCONTRATO = GLO.CONVENIO.get();
      Access.CNVT.tryFetch(CNVT.CNVTLLAVE);
      return false;
    }
    GLO.CONVENIO = chosen;
    return true;
  }

  void ContractTaken() {
    GLO.CNV_D = CNVT.NIT.str();
    contractChosen_ = true;  // FiltrarContrato: the list shows the contract's items
    Reset(true);
    ConfigureButtons();
  }

  // "Desgloce": the breakdown report of the highlighted item.
  void Breakdown() {
    Update();
    GLO.CNVCZ = CNVZ.CNVCZ.lng();
    callExported("QT1CV:RPTDESGLOCECOTIZA@F");
  }

  // "Definitiva": the final summary of the highlighted item, with the months of the company
  // calendar its validity covers and the name of the agreement's third party.
  void FinalSummary() {
    Update();
    long from = CNVZ.FECHA_INI_DATE.lng(), to = CNVZ.FECHA_FIN_DATE.lng();
    // Counted here and stored once: GLO:MESES is shared by every thread of the process.
    short months = GLO.MESES.get();
    eachCompanyMonth(companyMonthsStatement(), from, to, [&] {
      if (months < 32767) ++months;
    });
    GLO.MESES = months;
    CNV.clear();
    CNV.CONVENIO = GLO.CONVENIO.get();
    bool agreement = Access.CNV.tryFetch(CNV.CNVLLAVE) == Level::Benign;
    PRO.clear();
    PRO.IDTERCERO = CNV.IDTERCERO;
    bool party = agreement && Access.PRO.tryFetch(PRO.PROLLAVE) == Level::Benign;
    GLO.NOMBRE = party ? PRO.NOMBRE.str() : std::string();
    callExported("QT1CV:RPTCOTIZACIONDEF@F");
    GLO.MESES = 0;
  }

  // "Duplicar Item": the highlighted item added again with its number cleared, so that the copy
  // is numbered when it is stored.
  void DuplicateItem() {
    Update();
    if (list_->rowCount() == 0) return;
    CNVZ.CNVCZ = 0;
    if (Access.CNVZ.tryInsert() != Level::Benign) moduleErrors().throwFileError(errorStatus().code, "CNVZ");
    window().display();
    Reset(true);
  }

  BrowseClass* list_ = nullptr;
  int debug_ = 0;
  bool contractChosen_ = false;
  // Once a contract with items is chosen.
  EngineButtons buttons_{*this, kEngineButtons, kReportButtons,
                         [this] { return !isBlank(GLO.CONVENIO.get()) && list_ && list_->rowCount() > 0; }};
};

}  // namespace

void BrwCNVZo() {
  Window w("Cotizaciones para el Convenio");
  w.setHelp("Qt1cv:BrwCNV");
  addQuoteItemList(w, kHeadings);
  w.addSheet("?CurrentTab");
  const std::string tab = "?Tab:1";
  w.addTab(tab, "Por Cotizacion", "?CurrentTab");
  w.addPrompt("?GLO:CONVENIO:Prompt", "Contrato:", "?GLO:CONVENIO").in(tab);
  w.addEntry("?GLO:CONVENIO", GLO.CONVENIO, "@s20").in(tab);
  w.addButton("?CallLookup", "...").in(tab);
  w.addString("?CNVT:DESCRIPCION", CNVT.DESCRIPCION, "@s30").in(tab);
  w.addButton("?Button13", "Duplicar Item").in(tab);
  addBrowseButtons(w);
  w.addButton("?Button8", "Generacion");
  w.addButton("?Button9", "Desgloce");
  w.addButton("?Button10", "Facturacion");
  w.addButton("?Button11", "Extraccion");
  w.addButton("?Button12", "Definitiva");

  ContractQuotes m(w);
  ModuleWindow furniture(m, /*minimumSize=*/false);
  for (RelationManager* file : {&Relate.CAD, &Relate.CNVA, &Relate.CNVO, &Relate.CNVS, &Relate.CNVT, &Relate.CNVZ,
                                &Relate.PTOM, &Relate.RRU, &Relate.VSV, &Relate.VSY, &Relate.CNV, &Relate.CPV,
                                &Relate.CNVR, &Relate.CCOV, &Relate.CPC, &Relate.CPT, &Relate.PRO})
    m.addFile(*file);
  m.setControlNames({"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?Button8", "?Button9", "?Button10",
                     "?Button11", "?Button12", "?GLO:CONVENIO", "?CallLookup", "?Button13", "?Close", "?Help"});
  m.AddItem("?Close", RequestCancelled);
  m.addCall(1, BrwCNVT);
  m.addCall(2, frmCNVZo);

  BrowseClass b(m, "?Browse:1", Access.CNVZ);
  m.setList(b);
  b.SetSelectControl("?Select:2");
  b.SetUpdateControls("?Insert:3", "?Change:3", "?Delete:3");
  b.SetUpdateProcedure(2);
  b.OnUpdateDone([&m] { m.ConfigureButtons(); });
  b.AddSortOrder(CNVZ.CNVZLLAVE);
  b.AddRange(CNVZ.CONVENIO, [] { return Value{GLO.CONVENIO.clip()}; });
  b.AddSortOrder(CNVZ.CNVZLLAVE);
  b.SetOrderChooser([&m] { return m.contractChosen() ? kContractItems : kEveryItem; });
  addQuoteItemFields(b, kHeadings);
  runProcedure(m);
}

QT1CV_EXPORT("QT1CV:BRWCNVZO@F", BrwCNVZo);

}  // namespace qt1cv
