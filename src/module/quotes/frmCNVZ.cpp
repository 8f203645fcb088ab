// Qt1cv:frmCNVZ, "Registro de Cotizaciones para el convenio": the form of one quote line of the
// agreement in the CNV buffer, the update form of the quote-line browse. A line names a trade
// ('C'), an article ('I') or a service ('S') of the agreement's own tables, whose browses are its
// lookups; a new line's description follows its type. When the quantity is not above zero, an
// accepted code gives it its default: 1 for an article or a service, the trade's number of posts
// for a trade read or chosen just then (otherwise it is left as it is). The audit entries carry
// the agreement's image, so only an insert or a delete of a line is logged.
#include <functional>
#include <memory>

#include "module/frame/exports.h"
#include "module/frame/module.h"
#include "module/parameters/agreement_line.h"
#include "module/parameters/parameters.h"
#include "module/quotes/quote_windows.h"
#include "module/quotes/quotes.h"
#include "platform/datamodule/files.h"
#include "runtime/core/text.h"
#include "runtime/ui/form/drop_field.h"
#include "runtime/ui/form/form_manager.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

namespace {

std::string lineType() { return upper(clip(CNVZ.TIPOCTZ.str())); }

// The agreement's table in which a line of the current type names its code, and its lookup.
struct ItemTable : ItemCodeTable {
  bool isTrade;
};

// The table's buffer cleared, then its key primed with the line's agreement (and code, cut to
// the key field's width), so that nothing of a row read before is taken for this one.
std::function<void()> lineAgreement(Record& buffer, Field& agreement) {
  return [&buffer, &agreement] {
    buffer.clear();
    agreement = CNVZ.CONVENIO;
  };
}

ItemTable itemTable() {
  std::string type = lineType();
  if (type == "I")
    return {{Access.CNVA, CNVA.CNVALLAVE, CNVA.ARTICULO, BrwCNVA, lineAgreement(CNVA, CNVA.CONVENIO)}, false};
  if (type == "S")
    return {{Access.CNVS, CNVS.CNVSLLAVE, CNVS.SERVICIO, BrwCNVS, lineAgreement(CNVS, CNVS.CONVENIO)}, false};
  return {{Access.CNVO, CNVO.CNVOLLAVE, CNVO.OFICIO, BrwCNVO, lineAgreement(CNVO, CNVO.CONVENIO)}, true};
}

std::string descriptionFor(const std::string& type) {
  const char* what = type == "I" ? "Insumos" : type == "S" ? "Servicios" : "Cargos";
  return std::string(what) + " para el convenio " + clip(CNVZ.CONVENIO.str());
}

class QuoteLineForm : public FormManager {
 public:
  QuoteLineForm(Window& w, DropField& type) : FormManager(w, "Qt1cv:frmCNVZ", Relate.CNVZ), type_(type) {}

  // The code accepted: checked in the agreement's table of the type, chosen in its lookup when
  // missing (a cancelled lookup refuses the code), then the default quantity.
  void TakeCode() {
    ItemTable t = itemTable();
    bool rowTaken = false;
    if (!isBlank(CNVZ.CODIGOTIPO.str()) || window().required("?CNVZ:CODIGOTIPO")) {
      primeKey(t);
      rowTaken = t.file.tryFetch(t.key) == Level::Benign;
      if (!rowTaken) {
        if (!chosenIn(t)) {
          selectField("?CNVZ:CODIGOTIPO");
          return;
        }
        CNVZ.CODIGOTIPO = t.code;
        rowTaken = true;
      }
    }
    DefaultQuantity(t, rowTaken);
  }

  // "...": the lookup at once, whether or not the code exists; then the default quantity.
  void TakeCodeButton() {
    Update();
    ItemTable t = itemTable();
    primeKey(t);
    bool chosen = chosenIn(t);
    if (chosen) CNVZ.CODIGOTIPO = t.code;
    DefaultQuantity(t, chosen);
  }

 protected:
  void OpeningRules() override { type_.show(); }

  Level TakeNewSelection() override {
    if (type_.take()) {
      if (request() == InsertRecord) CNVZ.DESCRIPCION = descriptionFor(lineType());
      window().display();
    }
    return FormManager::TakeNewSelection();
  }

 private:
  // CantidadPorDefecto: a quantity above zero is never changed.
  void DefaultQuantity(const ItemTable& t, bool rowTaken) {
    if (!(CNVZ.VALORTIPO.num() > 0)) {
      if (!t.isTrade) CNVZ.VALORTIPO = 1;
      else if (rowTaken) CNVZ.VALORTIPO = CNVO.NRO_PLAZAS.lng();
    }
    window().display();
  }

  DropField& type_;
};

void generalTab(Window& w, std::unique_ptr<DropField>& type) {
  const std::string tab = "?Tab:1";
  w.addTab(tab, "General", "?CurrentTab");
  w.addPrompt("?CNVZ:TIPOCTZ:Prompt", "Tipo :", "?CNVZ:TIPOCTZ").in(tab);
  type = std::make_unique<DropField>(
      w, "?CNVZ:TIPOCTZ", CNVZ.TIPOCTZ,
      std::vector<DropField::Choice>{{"C", "Cargos"}, {"I", "Insumos"}, {"S", "Servicios"}}, tab);
  addPromptedEntry(w, "Descripción :", "?CNVZ:DESCRIPCION", CNVZ.DESCRIPCION, "@s150", tab);
  addPromptedEntry(w, "Codigo del Tipo :", "?CNVZ:CODIGOTIPO", CNVZ.CODIGOTIPO, "@s20", tab);
  w.addButton("?Button4", "...").in(tab);
  addPromptedEntry(w, "Cantidad :", "?CNVZ:VALORTIPO", CNVZ.VALORTIPO, "@n10.2", tab);
  addValidityGroup(w, tab);
}

}  // namespace

void frmCNVZ() {
  Window w("Registro de Cotizaciones para el convenio");
  addQuoteItemHeader(w);
  std::unique_ptr<DropField> type;
  generalTab(w, type);
  addLineFormButtons(w);

  QuoteLineForm form(w, *type);
  setUpQuoteItemForm(form);
  for (RelationManager* file : {&Relate.CNVO, &Relate.CNVA, &Relate.CNVS}) form.addFile(*file);
  form.setControlNames({"?CNVZ:DESCRIPCION", "?CNVZ:CODIGOTIPO", "?Button4", "?CNVZ:VALORTIPO",
                        "?CNVZ:FECHA_INI_DATE", "?Button5", "?CNVZ:FECHA_FIN_DATE", "?Button6", "?OK", "?Cancel",
                        "?Help"});
  form.onAccepted("?CNVZ:CODIGOTIPO", [&form] { form.TakeCode(); });
  form.onAccepted("?Button4", [&form] { form.TakeCodeButton(); });
  form.setDefaults([] {
    CNVZ.FECHA_INI_DATE = CNV.FECHA_INI;
    CNVZ.FECHA_FIN_DATE = CNV.FECHA_FIN;
    CNVZ.CONVENIO = CNV.CONVENIO;
    CNVZ.TIPOCTZ = "C";
    CNVZ.DESCRIPCION = descriptionFor("C");
  });
  runProcedure(form);
}

QT1CV_EXPORT("QT1CV:FRMCNVZ@F", frmCNVZ);

}  // namespace qt1cv
