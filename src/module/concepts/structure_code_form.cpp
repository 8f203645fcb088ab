/*
 * Builds and runs the structure code form in either of its variants, picked by the twin's
 * agreementEntry flag. The relation decides the structure level, and PromptEstructura turns that
 * level into the code's caption, its table flag and its name. Those values then steer each check
 * or lookup of the code, so the level has to be prompted again whenever the relation changes.
 * Accepting a field and pressing its button take separate paths: the first checks and opens the
 * lookup only on a miss, the second opens it at once.
 */
#include "module/concepts/structure_code_form.h"

#include "module/concepts/policy_asking_form.h"
#include "module/concepts/structure_levels.h"
#include "module/frame/module.h"
#include "module/parameters/parameters.h"
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/siblings/lookups.h"
#include "runtime/core/text.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

namespace {

// Only the full form gets entries and a lookup button here; the other shows the CNV and CNVR
// buffers as plain strings. The handlers for ?CCOV:CONVENIO and ?CallLookup:2 are therefore
// registered under the same flag in runStructureCodeForm.
void agreementAndRelation(Window& w, const StructureCodeFormTwin& twin, const std::string& tab) {
  if (twin.agreementEntry) {
    addPromptedEntry(w, "Convenio :", "?CCOV:CONVENIO", CCOV.CONVENIO, "@s20", tab);
    w.addButton("?CallLookup:2", "...").in(tab);
    w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30").in(tab);
    addPromptedEntry(w, "Relacion :", "?CCOV:INDICETRC", CCOV.INDICETRC, "@s20", tab);
  } else {
    w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20").in(tab);
    w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30").in(tab);
    w.addString("?CNVR:INDICETRC", CNVR.INDICETRC, "@s20").in(tab);
  }
}

// Every procedure called by number is asked for policies, and the kind is blanked after it.
class StructureCodeForm : public PolicyAskingForm {
 public:
  StructureCodeForm(Window& w, const StructureCodeFormTwin& twin)
      : PolicyAskingForm(w, twin.procedure, Relate.CCOV, /*blankAfterCalls=*/true), twin_(twin) {}

  std::string codeText;  // LOC:DSCUNDORG

  // The code's prompt and level for relation `relation`: the level's caption, or
  // "Codigo de la Estructura :" when it has none.
  void PromptEstructura(const std::string& relation) {
    FileManager& levels = Access.TRC;
    levels.open();
    TRC.clear();
    TRC.COMPANIA = GLO.CIAUSR.get();
    TRC.INDICE = relation;
    // A relation that is not found leaves TRC blank, so VERDTR is asked for a blank index and not
    // for the relation just primed.
    if (levels.tryFetch(TRC.TRCLLAVE) != Level::Benign) TRC.clear();
    levels.close();
    levelName_ = VERDTR(TRC.INDICE.clip(), 0);
    // The per-company flag and the caption come from the DTR buffer after the VERDTR call; keep
    // these reads behind it and let nothing else load DTR in between.
    perCompany_ = DTR.PORCOMPANIA.lng() != 0;
    GLO.INDICE = levelName_;
    std::string caption = DTR.ETIQUETA.clip();
    window().setPrompt("?CCOV:CODIGO", caption.empty() ? "Codigo de la Estructura :" : caption);
    window().display();
  }

  // The code accepted; false when refused (the focus is back on it).
  bool TakeCode() {
    // A blank code skips the check unless the window marks the field as required; a required blank
    // goes on to the check and so to the lookup.
    if (!isBlank(CCOV.CODIGO.str()) || window().required("?CCOV:CODIGO")) {
      StructureCode code = codeOfRecord();
      if (!StructureCodeExists(code)) {
        // The lookup opens only when the typed code is missing. With "10" typed and "12" chosen,
        // the record gets "12"; cancelling leaves the record's code as it was and refuses it.
        if (!ChooseStructureCode(code)) {
          selectField("?CCOV:CODIGO");
          return false;
        }
        CCOV.CODIGO = code.code;
      }
      codeText = cutToWidth(code.text, 40);
    }
    CopiarDescripcionCodigo();
    Reset();
    return true;
  }

  void TakeCodeButton() {
    Update();
    StructureCode code = codeOfRecord();
    if (ChooseStructureCode(code)) {
      CCOV.CODIGO = code.code;
      codeText = cutToWidth(code.text, 40);
    }
    CopiarDescripcionCodigo();
    Reset();
  }

  // The agreement accepted: checked among the relations of that agreement (with the relation the
  // record holds), the relation taken from the one found or chosen. False when refused.
  bool TakeAgreement() {
    bool related = false;
    if (!isBlank(CCOV.CONVENIO.str()) || window().required("?CCOV:CONVENIO")) {
      // The key is primed with agreement and relation together, so an agreement typed beside a
      // relation it does not have misses and opens the list of relations.
      CNVR.CONVENIO = CCOV.CONVENIO;
      CNVR.INDICETRC = CCOV.INDICETRC;
      if (Access.CNVR.tryFetch(CNVR.CNVRLLAVE) != Level::Benign) {
        // Procedure 1 is BrwCNVR, registered only for the full form. On completion the chosen row
        // is taken from the CNVR buffer.
        if (Run(1, SelectRecord) != RequestCompleted) {
          selectField("?CCOV:CONVENIO");
          return false;
        }
        CCOV.CONVENIO = CNVR.CONVENIO;
      }
      related = true;
    }
    Reset();
    // Skipped when a blank agreement was let through: no CNVR row was fetched or chosen then, and
    // the buffer's relation would not belong to this record.
    if (related) CCOV.INDICETRC = CNVR.INDICETRC;
    agreementChanged();
    return true;
  }

  void TakeAgreementButton() {
    Update();
    CNVR.CONVENIO = CCOV.CONVENIO;
    if (Run(1, SelectRecord) == RequestCompleted) {
      CCOV.CONVENIO = CNVR.CONVENIO;
      CCOV.INDICETRC = CNVR.INDICETRC;
    }
    Reset();
    // Runs after a cancelled lookup too, so the description and the code's prompt match what the
    // record holds.
    agreementChanged();
  }

 protected:
  // The prompt needs a relation before the first code is typed: the full form takes it from the
  // record, the other from the caller's CNVR row.
  void OpeningRules() override {
    if (twin_.agreementEntry) {
      fetchAgreement();
      PromptEstructura(CCOV.INDICETRC.clip());
    } else {
      PromptEstructura(CNVR.INDICETRC.clip());
    }
  }

 private:
  // The code of the record in its level's table: the full form looks under the record's relation,
  // the form inside a relation under the level's name.
  StructureCode codeOfRecord() const {
    std::string level = twin_.agreementEntry ? CCOV.INDICETRC.clip() : levelName_;
    return {.level = level, .code = CCOV.CODIGO.clip(), .perCompany = perCompany_};
  }

  void CopiarDescripcionCodigo() {
    // Only an insert takes the code's text as description, and does so at each accepted code,
    // replacing what was typed there; changing a record leaves its description alone.
    if (request() != InsertRecord) return;
    CCOV.DESCRIPCION = codeText;
    window().display();
  }

  void fetchAgreement() {
    DisplayColumnLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, CCOV.CONVENIO);
  }

  void agreementChanged() {
    // A new agreement can bring a new relation, hence another level with its own caption and code
    // table.
    fetchAgreement();
    PromptEstructura(CCOV.INDICETRC.clip());
  }

  // Held by reference: the twin passed to runStructureCodeForm must live until the form has
  // finished.
  const StructureCodeFormTwin& twin_;
  std::string levelName_;
  bool perCompany_ = false;
};

}  // namespace

void runStructureCodeForm(const StructureCodeFormTwin& twin) {
  Window w("Registro de Estructura Administrativa  por Convenios");
  w.setHelp("Qt1cv:FrmCCOV");
  w.addSheet("?CurrentTab");
  const std::string tab = "?Tab:1";
  w.addTab(tab, "General", "?CurrentTab");
  agreementAndRelation(w, twin, tab);
  addPromptedEntry(w, "Estructura Adminsitrativa :", "?CCOV:CODIGO", CCOV.CODIGO, "@s20", tab);
  w.addButton("?Button6", "...").in(tab);
  addPromptedEntry(w, "Codigo Equivalente :", "?CCOV:CODIGO_EQV", CCOV.CODIGO_EQV, "@s20", tab);
  addPromptedEntry(w, "Descripción :", "?CCOV:DESCRIPCION", CCOV.DESCRIPCION, "@s30", tab);
  addPromptedEntry(w, "Politica Contable :", "?CCOV:POL_CONTABLE", CCOV.POL_CONTABLE, "@s16", tab);
  w.addButton("?CallLookup:3", "...").in(tab);
  w.addButton("?OK", "Aceptar").isDefault();
  w.addButton("?Cancel", "Cancelar");
  w.addButton("?Help", "Ayuda");
  w.setStatusZones({0});

  StructureCodeForm form(w, twin);
  // Added after the form is built because it shows the form's own codeText; the width of 40
  // matches the cut made when the text is taken.
  w.addString("?LOC:DSCUNDORG", Binding(form.codeText, 40), "@s40").in(tab);
  form.setTranslator(moduleTranslator());
  form.setErrors(moduleErrors());
  for (RelationManager* file : {&Relate.CNV, &Relate.CNVR, &Relate.TRC, &Relate.DTR, &Relate.DTX, &Relate.DTS,
                                &Relate.PLT})
    form.addFile(*file);
  form.setCancelControl("?Cancel");
  form.setControlNames(twin.controlNames);
  // The policy browse takes the next free number: 2 when BrwCNVR holds 1, otherwise 1. The lookup
  // below uses the same variable, so the two cannot drift apart.
  int policyCall = 1;
  if (twin.agreementEntry) {
    form.addCall(1, BrwCNVR);
    policyCall = 2;
    form.onAccepted("?CCOV:CONVENIO", [&form] { form.TakeAgreement(); });
    form.onAccepted("?CallLookup:2", [&form] { form.TakeAgreementButton(); });
  } else {
    // With no entries for them, a new record gets its agreement and relation from the caller's
    // CNVR row.
    form.setDefaults([] {
      CCOV.CONVENIO = CNVR.CONVENIO;
      CCOV.INDICETRC = CNVR.INDICETRC;
    });
  }
  form.addCall(policyCall, tpol::BRWPLT);
  form.addLookup({.entry = "?CCOV:POL_CONTABLE", .button = "?CallLookup:3", .field = CCOV.POL_CONTABLE,
                  .file = Access.PLT, .key = PLT.PLTLLAVE, .code = PLT.CODIGO, .call = policyCall});
  form.onAccepted("?CCOV:CODIGO", [&form] { form.TakeCode(); });
  form.onAccepted("?Button6", [&form] { form.TakeCodeButton(); });
  form.setActionText(twin.actionText);
  runProcedure(form);
}

}  // namespace qt1cv
