/*
 * Lays out a two-tab window over the shared CPTV buffer, then runs it as a form procedure. The
 * entries are bound straight to the buffers' fields, so data passes between window, lookups and
 * the final write through those buffers and not through parameters. runConceptForm builds the
 * window first, since the form takes a reference to it, then registers files, calls and lookups
 * before runProcedure starts. During the run the concept lookup calls back into
 * FillFromBaseConcept, and WriteRecord compares the key with the one OpenFiles kept.
 */
#include "module/concepts/concept_form.h"

#include "module/agreements/agreements.h"
#include "module/concepts/policy_asking_form.h"
#include "module/frame/module.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/siblings/lookups.h"
#include "runtime/core/text.h"
#include "runtime/ui/form/form_manager.h"
#include "runtime/ui/form/prompted_entry.h"
#include "runtime/ui/message_box.h"

namespace qt1cv {

namespace {

void generalTab(Window& w, const ConceptFormTwin& twin) {
  const std::string tab = "?Tab:1";
  w.addTab(tab, "General", "?CurrentTab");
  if (twin.agreementEntry) {
    addPromptedEntry(w, "Convenio :", "?CPTV:CONVENIO", CPTV.CONVENIO, "@s20", tab);
    w.addButton("?CallLookup:4", "...").in(tab);
  }
  addPromptedEntry(w, "Concepto :", "?CPTV:CONCEPTO", CPTV.CONCEPTO, "@s4", tab);
  w.addButton("?CallLookup:2", "...").in(tab);
  addPromptedEntry(w, "Concepto del Convenio :", "?CPTV:CPTCNV", CPTV.CPTCNV, "@s4", tab);
  addPromptedEntry(w, "Descripcion :", "?CPTV:DESCRIPCION", CPTV.DESCRIPCION, "@s60", tab);
  addPromptedEntry(w, "Prioridad Liquidacion :", "?CPTV:PRIORIDAD", CPTV.PRIORIDAD, "@n-13", tab);
  addPromptedEntry(w, "Política para Facturacion :", "?CPTV:POL_FCT", CPTV.POL_FCT, "@s5", tab);
  w.addButton("?CallLookup", "...").in(tab);
}

void accountingTab(Window& w, const ConceptFormTwin& twin) {
  const std::string tab = "?Tab:2";
  w.addTab(tab, "De la Contabilizacion", "?CurrentTab");
  addPromptedEntry(w, "Imputacion :", "?CPTV:IMPUTACION", CPTV.IMPUTACION, "@s20", tab);
  addPromptedEntry(w, twin.receivableImputationPrompt, "?CPTV:IMPUTACIONCXC", CPTV.IMPUTACIONCXC, "@s20", tab);
  addPromptedEntry(w, twin.distributesPrompt, "?CPTV:DISTRIBUYE", CPTV.DISTRIBUYE, "@s1", tab);
  addPromptedEntry(w, "Politica de Contabilización", "?CPTV:POLCONTABLE", CPTV.POLCONTABLE, "@s16", tab).hide();
  // The prompt is a control of its own, so it is hidden by name besides the entry.
  w.hide("?CPTV:POLCONTABLE:Prompt");
  w.addButton("?CallLookup:3", "...").in(tab).hide();
}

class ConceptForm : public PolicyAskingForm {
 public:
  ConceptForm(Window& w, const ConceptFormTwin& twin)
      : PolicyAskingForm(w, twin.procedure, Relate.CPTV, twin.blankPolicyKindAfterCalls), twin_(twin) {}

  // The agreement's field and its button are handled with the flag up, whatever ends them.
  Level TakeAccepted() override {
    if (twin_.agreementEntry && (accepted("?CPTV:CONVENIO") || accepted("?CallLookup:4"))) {
      // The guard lives to the end of this block, so the whole handling runs before the count
      // drops; other controls take the path below without it.
      SharedCount::Raised raised(CptvAgreementLookupActive);
      return FormManager::TakeAccepted();
    }
    return FormManager::TakeAccepted();
  }

  // Copies from whatever record the CPT buffer holds, so it must run after the lookup has read it.
  // With a typed policy "A1" and a master policy "B2", the twin with
  // agreementConceptCodeFromMaster keeps "A1", while the other takes "B2", or a blank if the
  // master has none.
  void FillFromBaseConcept() {
    if (request() != InsertRecord) return;
    CPTV.DESCRIPCION = CPT.DESCRIPCION;
    CPTV.PRIORIDAD = CPT.PRIORIDAD;
    if (!twin_.agreementConceptCodeFromMaster) {
      CPTV.POL_FCT = CPT.POL_FCT;
      return;
    }
    CPTV.CPTCNV = CPT.CONCEPTO;
    if (isBlank(CPTV.POL_FCT.str()) && !isBlank(CPT.POL_FCT.str())) CPTV.POL_FCT = CPT.POL_FCT;
    window().display();
  }

 protected:
  Level OpenFiles() override {
    if (Level l = FormManager::OpenFiles(); l != Level::Benign) return l;
    // Kept before the user can edit the entries, which write to the same buffer.
    storedAgreement_ = CPTV.CONVENIO.clip();
    storedConcept_ = CPTV.CONCEPTO.clip();
    return Level::Benign;
  }

  bool WriteRecord() override {
    // The variables file is read only for a change whose key differs; inserts and deletes go
    // straight to the base write.
    if (request() == ChangeRecord && keyChanged() && hasVariables()) {
      message("El concepto tiene variables: no se puede cambiar su concepto ni su convenio", "Atencion",
              Icon::Exclamation);
      selectField("?CPTV:CONCEPTO");
      return false;
    }
    return FormManager::WriteRecord();
  }

 private:
  bool keyChanged() const {
    return !sameText(CPTV.CONVENIO.clip(), storedAgreement_) || !sameText(CPTV.CONCEPTO.clip(), storedConcept_);
  }

  // The stored concept has variables (read without disturbing the form's record).
  bool hasVariables() const {
    FileManager& file = Access.CVRV;
    file.open();
    std::vector<unsigned char> kept = CVRV.image();
    // Clearing leaves the key's later components empty, so reading starts at the first variable of
    // the stored concept and agreement.
    CVRV.clear();
    CVRV.CONCEPTO = storedConcept_;
    CVRV.CONVENIO = storedAgreement_;
    file.setFrom(CVRV.CVRVLLAVE);
    // With no variable under the stored key, next() may still succeed on a following concept's
    // row, so both components are compared again.
    bool found = file.next() == Level::Benign && CVRV.CONCEPTO == storedConcept_ && CVRV.CONVENIO == storedAgreement_;
    CVRV.setImage(kept);
    file.close();
    return found;
  }

  // Held by reference: the twin must outlive the form, as the callers' static ones do.
  const ConceptFormTwin& twin_;
  std::string storedAgreement_;
  std::string storedConcept_;
};

}  // namespace

void runConceptForm(const ConceptFormTwin& twin) {
  Window w("Registro de Conceptos por Convenios");
  w.setHelp(twin.procedure);
  if (!twin.agreementEntry) {
    w.addString("?CNV:CONVENIO", CNV.CONVENIO, "@s20");
    w.addString("?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30");
  }
  w.addSheet("?CurrentTab");
  generalTab(w, twin);
  accountingTab(w, twin);
  w.addButton("?OK", "Aceptar").isDefault();
  w.addButton("?Cancel", "Cancelar");
  w.addButton("?Help", "Ayuda");

  ConceptForm form(w, twin);
  form.setTranslator(moduleTranslator());
  form.setErrors(moduleErrors());
  form.addFile(Relate.CNV);
  form.addFile(Relate.PLT);
  form.addFile(Relate.CPT);
  form.setCancelControl("?Cancel");
  form.setControlNames(twin.controlNames);

  // Call numbers tie each lookup to its procedure. With agreementEntry they run 1 agreement, 2
  // concept, 3 and 4 policies; without it, 1 concept, 2 and 3 policies.
  int number = 1;
  if (twin.agreementEntry) {
    form.addCall(number, BrwCNV);
    form.addLookup({.entry = "?CPTV:CONVENIO", .button = "?CallLookup:4", .field = CPTV.CONVENIO, .file = Access.CNV,
                    .key = CNV.CNVLLAVE, .code = CNV.CONVENIO, .call = number});
    ++number;
  }
  form.addCall(number, co2::SLCCPT);
  auto fill = [&form] { form.FillFromBaseConcept(); };
  form.addLookup({.entry = "?CPTV:CONCEPTO", .button = "?CallLookup:2", .field = CPTV.CONCEPTO, .file = Access.CPT,
                  .key = CPT.CPTLLAVE, .code = CPT.CONCEPTO, .call = number, .taken = fill});
  ++number;
  // The same browse is registered twice, giving each policy field a call number of its own.
  form.addCall(number, tpol::BRWPLT);
  form.addCall(number + 1, tpol::BRWPLT);
  form.addLookup({.entry = "?CPTV:POL_FCT", .button = "?CallLookup", .field = CPTV.POL_FCT, .file = Access.PLT,
                  .key = PLT.PLTLLAVE, .code = PLT.CODIGO, .call = number, .keepsStart = true});
  form.addLookup({.entry = "?CPTV:POLCONTABLE", .button = "?CallLookup:3", .field = CPTV.POLCONTABLE,
                  .file = Access.PLT, .key = PLT.PLTLLAVE, .code = PLT.CODIGO, .call = number + 1});

  if (!twin.agreementEntry) form.setDefaults([] { CPTV.CONVENIO = CNV.CONVENIO; });
  form.setActionText({"Registro de Conceptos por Convenios", "Changing a CPTV Record", ActionText::Where::Caption});
  runProcedure(form);
}

}  // namespace qt1cv
