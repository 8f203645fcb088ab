// Qt1cv:frmCNVZo, "Registro de Cotizaciones para el convenio": the form of one quote item of the
// contract in GLO:CONVENIO, the update form of the contract quote browse. The item's code is
// checked in the company catalogues: trades (OFI), articles of the user's company and warehouse
// (ART, with the article lookup and its prices) and the services table named by CNVZ:INDICEMTD
// (MTD); a code found or chosen gives the item the catalogue's description. Concepts are checked
// in the concept master and the grouping, offered for staff items only, among the groupings.
// Defaults taken when a code is accepted: a rate not above zero takes the price of the price-list
// line the article lookup left current (only a line of that article); a quantity not above zero
// becomes 1 for an article or a service, and the number of posts of the trade in the contract's
// agreement for a staff item when the agreement has that trade (otherwise it stays).
// The audit entries carry the agreement's image, so only an insert or a delete is logged.
#include <memory>

#include "module/frame/exports.h"
#include "module/frame/module.h"
#include "module/parameters/agreement_line.h"
#include "module/parameters/parameters.h"
#include "module/quotes/quote_windows.h"
#include "module/quotes/quotes.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/siblings/lookups.h"
#include "runtime/core/text.h"
#include "runtime/ui/form/drop_field.h"
#include "runtime/ui/form/form_manager.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

namespace {

std::string itemType() { return upper(clip(CNVZ.TIPOCTZ.str())); }
bool isArticle() { return itemType() == "I"; }
bool isStaff() { return itemType() != "I" && itemType() != "S"; }

// The company catalogue in which an item of the current type names its code, and its lookup.
struct Catalogue : ItemCodeTable {
  const Field& description;
};

void serviceTable() { MTD.INDICE = GLO.INDICEMTD.clip(); }

Catalogue catalogue() {
  if (isArticle()) return {{Access.ART, ART.ARTLLAVE, ART.ARTICULO, SlcARTRLP, primeArticleKey}, ART.DESCRIPCION};
  if (itemType() == "S") return {{Access.MTD, MTD.MTDLLAVE, MTD.CODIGO, comun::BRWMTD, serviceTable}, MTD.DESCRIPCION};
  return {{Access.OFI, OFI.OFILLAVE, OFI.OFICIO, comun::BRWOFI, [] {}}, OFI.DESCRIPCION};
}

// The rate of an article: the price of the price-list line the lookup left current, only when
// that line is one of the article's.
void defaultRate() {
  if (CNVZ.TARIFA.num() > 0 || isBlank(RLP.IDENTIFICADOR.str()) || RLP.IDENTIFICADOR.clip() != ART.ARTICULO.clip())
    return;
  CNVZ.TARIFA = RLP.PRECIO;
}

// CantidadPorDefecto: a quantity above zero is never changed.
void defaultQuantity() {
  if (CNVZ.VALORTIPO.num() > 0) return;
  if (!isStaff()) {
    CNVZ.VALORTIPO = 1;
    return;
  }
  CNVO.clear();
  CNVO.CONVENIO = GLO.CNV_D.clip();
  CNVO.OFICIO = CNVZ.CODIGOTIPO;
  if (!isBlank(CNVO.OFICIO.str()) && Access.CNVO.tryFetch(CNVO.CNVOLLAVE) == Level::Benign)
    CNVZ.VALORTIPO = CNVO.NRO_PLAZAS.lng();
}

class ContractItemForm : public FormManager {
 public:
  ContractItemForm(Window& w, DropField& type) : FormManager(w, "Qt1cv:frmCNVZo", Relate.CNVZ), type_(type) {}

  // The code accepted: checked in the catalogue, chosen in its lookup when missing (a cancelled
  // lookup refuses the code); then the rate, the description and the quantity.
  void TakeCode() {
    if (!isBlank(CNVZ.CODIGOTIPO.str()) || window().required("?CNVZ:CODIGOTIPO")) {
      Catalogue c = catalogue();
      RLP.clear();
      primeKey(c);
      if (c.file.tryFetch(c.key) != Level::Benign) {
        if (!chosenIn(c)) {
          selectField("?CNVZ:CODIGOTIPO");
          return;
        }
        CNVZ.CODIGOTIPO = c.code;
      }
      if (isArticle()) defaultRate();
      CNVZ.DESCRIPCION = c.description;
    }
    window().display();
    defaultQuantity();
    window().display();
  }

  // "...": the lookup at once. After a cancel the description is the catalogue's row of the code
  // in the field, when there is one.
  void TakeCodeButton() {
    Update();
    Catalogue c = catalogue();
    RLP.clear();
    primeKey(c);
    bool taken = chosenIn(c);
    if (taken) CNVZ.CODIGOTIPO = c.code;
    else taken = c.file.tryFetch(c.key) == Level::Benign;
    if (isArticle()) defaultRate();
    if (taken) CNVZ.DESCRIPCION = c.description;
    defaultQuantity();
    window().display();
  }

  // AjustarCamposPorTipo: quantity and rate always offered (a rule that hid them is undone), the
  // grouping only for staff items.
  void AdjustFieldsToType() {
    Window& w = window();
    for (const char* c : {"?CNVZ:VALORTIPO:Prompt", "?CNVZ:VALORTIPO", "?CNVZ:TARIFA:Prompt", "?CNVZ:TARIFA"})
      w.showAgain(c);
    for (const char* c : kGrouping) w.hide(c);
    w.setRequired("?CNVZ:AGRUPACIONTIPO", false);
    if (isStaff())
      for (const char* c : kGrouping) w.unhide(c);
    w.display();
  }

 protected:
  void OpeningRules() override {
    type_.show();
    GLO.INDICEMTD = LEERVSV("CNVZ:INDICEMTD", 0, "Indice de los servicios", "Alfanumerica", "CNVZ:INDICEMTD");
    AdjustFieldsToType();
  }

  Level TakeNewSelection() override {
    if (type_.take()) AdjustFieldsToType();
    return FormManager::TakeNewSelection();
  }

 private:
  static constexpr const char* kGrouping[] = {"?CNVZ:AGRUPACIONTIPO:Prompt", "?CNVZ:AGRUPACIONTIPO", "?CallLookup"};
  DropField& type_;
};

void surcharge(Window& w, const std::string& tab, const char* what, const char* conceptPrompt, Field& indicator,
               Field& percentage, Field& conceptCode, const std::string& stem, const char* conceptButton) {
  w.addCheck("?CNVZ:IND_" + stem, std::string("Indicador de ") + what + " ?", indicator).in(tab);
  addPromptedEntry(w, std::string("Porcentaje ") + what + " :", "?CNVZ:PORCT_" + stem, percentage, "@n10.2", tab);
  std::string conceptEntry = stem == "AIU" ? "?CNVZ:CPTAUI" : "?CNVZ:CPT" + stem;
  addPromptedEntry(w, conceptPrompt, conceptEntry, conceptCode, "@s5", tab);
  w.addButton(conceptButton, "...").in(tab);
}

std::unique_ptr<DropField> generalTab(Window& w) {
  const std::string tab = "?Tab:1";
  w.addTab(tab, "General", "?CurrentTab");
  w.addPrompt("?CNVZ:TIPOCTZ:Prompt", "Tipo :", "?CNVZ:TIPOCTZ").in(tab);
  auto type = std::make_unique<DropField>(w, "?CNVZ:TIPOCTZ", CNVZ.TIPOCTZ,
                                          std::vector<DropField::Choice>{{"C", "Cargos"},
                                                                         {"T", "Cargos + Subsidio"},
                                                                         {"M", "Cargos Medio Tiempo"},
                                                                         {"U", "Cargos Medio Tiempo + Subsidio"},
                                                                         {"I", "Insumos"},
                                                                         {"S", "Servicios"}},
                                          tab);
  addPromptedEntry(w, "Codigo del Tipo :", "?CNVZ:CODIGOTIPO", CNVZ.CODIGOTIPO, "@s20", tab);
  w.addButton("?Button4", "...").in(tab);
  addPromptedEntry(w, "Concepto :", "?CNVZ:CPTCONVENIO", CNVZ.CPTCONVENIO, "@s30", tab);
  w.addButton("?CallLookup:2", "...").in(tab);
  addPromptedEntry(w, "Descripción :", "?CNVZ:DESCRIPCION", CNVZ.DESCRIPCION, "@s150", tab);
  surcharge(w, tab, "AIU", "Concepto Aui :", CNVZ.IND_AIU, CNVZ.PORCT_AIU, CNVZ.CPTAUI, "AIU", "?CallLookup:3");
  surcharge(w, tab, "IVA", "Concepto Iva :", CNVZ.IND_IVA, CNVZ.PORCT_IVA, CNVZ.CPTIVA, "IVA", "?CallLookup:4");
  surcharge(w, tab, "Admon", "Concepto Admon :", CNVZ.IND_ADMON, CNVZ.PORCT_ADMON, CNVZ.CPTADMON, "ADMON",
            "?CallLookup:5");
  addPromptedEntry(w, "Cantidad :", "?CNVZ:VALORTIPO", CNVZ.VALORTIPO, "@n10.2", tab);
  addPromptedEntry(w, "Tarifa :", "?CNVZ:TARIFA", CNVZ.TARIFA, "@n16.2", tab);
  addPromptedEntry(w, "Agrupacion :", "?CNVZ:AGRUPACIONTIPO", CNVZ.AGRUPACIONTIPO, "@s20", tab);
  w.addButton("?CallLookup", "...").in(tab);
  addPromptedTextBox(w, "Observaciones :", "?CNVZ:OBSERVACIONES", CNVZ.OBSERVACIONES, tab);
  addValidityGroup(w, tab);
  return type;
}

}  // namespace

void frmCNVZo() {
  Window w("Registro de Cotizaciones para el convenio");
  addQuoteItemHeader(w);
  std::unique_ptr<DropField> type = generalTab(w);
  addLineFormButtons(w);

  ContractItemForm form(w, *type);
  setUpQuoteItemForm(form);
  for (RelationManager* file : {&Relate.CNVT, &Relate.ART, &Relate.RLP, &Relate.MTD, &Relate.OFI,
                                &Relate.CPT, &Relate.AGC, &Relate.CNVO, &Relate.VSV})
    form.addFile(*file);
  form.setControlNames({"?CNVZ:CODIGOTIPO", "?Button4", "?CNVZ:CPTCONVENIO", "?CallLookup:2", "?CNVZ:DESCRIPCION",
                        "?CNVZ:PORCT_AIU", "?CNVZ:CPTAUI", "?CallLookup:3", "?CNVZ:PORCT_IVA", "?CNVZ:CPTIVA",
                        "?CallLookup:4", "?CNVZ:PORCT_ADMON", "?CNVZ:CPTADMON", "?CallLookup:5", "?CNVZ:VALORTIPO",
                        "?CNVZ:TARIFA", "?CNVZ:AGRUPACIONTIPO", "?CallLookup", "?CNVZ:FECHA_INI_DATE", "?Button5",
                        "?CNVZ:FECHA_FIN_DATE", "?Button6", "?OK", "?Cancel", "?Help"});
  for (int number : {1, 2, 3, 4}) form.addCall(number, co2::SLCCPT);
  form.addCall(5, co2::BRWAGC);
  struct ConceptField {
    const char* entry;
    const char* button;
    Field& field;
  };
  for (const ConceptField& c : {ConceptField{"?CNVZ:CPTCONVENIO", "?CallLookup:2", CNVZ.CPTCONVENIO},
                                ConceptField{"?CNVZ:CPTAUI", "?CallLookup:3", CNVZ.CPTAUI},
                                ConceptField{"?CNVZ:CPTIVA", "?CallLookup:4", CNVZ.CPTIVA},
                                ConceptField{"?CNVZ:CPTADMON", "?CallLookup:5", CNVZ.CPTADMON}})
    form.addLookup({c.entry, c.button, c.field, Access.CPT, CPT.CPTLLAVE, CPT.CONCEPTO, 1});
  form.addLookup({"?CNVZ:AGRUPACIONTIPO", "?CallLookup", CNVZ.AGRUPACIONTIPO, Access.AGC, AGC.AGCLLAVE,
                  AGC.AGRUPACION, 5});
  form.onAccepted("?CNVZ:CODIGOTIPO", [&form] { form.TakeCode(); });
  form.onAccepted("?Button4", [&form] { form.TakeCodeButton(); });
  for (const char* check : {"?CNVZ:IND_AIU", "?CNVZ:IND_IVA", "?CNVZ:IND_ADMON"})
    form.onAccepted(check, [&form] { form.AdjustFieldsToType(); });
  form.setDefaults([] {
    CNVZ.FECHA_INI_DATE = CNVT.FECHA_INI_DATE;
    CNVZ.FECHA_FIN_DATE = CNVT.FECHA_FIN_DATE;
    CNVZ.CONVENIO = GLO.CONVENIO.get();
    CNVZ.TIPOCTZ = "C";
  });
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMCNVZO@F", frmCNVZo);

}  // namespace qt1cv
