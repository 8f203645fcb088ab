/*
 * Builds the level entry and the common behaviour of the two relation forms. The window controls
 * must be added before the setup, which refers to them by name.
 */
#include "module/parameters/relation_form.h"

#include "module/frame/module.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"
#include "platform/siblings/lookups.h"
#include "runtime/ui/browse.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

void addLevelAndButtons(Window& w) {
  addPromptedEntry(w, "Relacion :", "?CNVR:INDICETRC", CNVR.INDICETRC, "@s20", "?Tab:1");
  w.addButton("?CallLookup:2", "...").in("?Tab:1");
  w.addButton("?OK", "&Aceptar");
  w.addButton("?Cancel", "&Cancelar");
  w.addButton("?Help", "Ayuda");
}

// `levelCall` must be a number the form has not used: FrmCNVR passes 2 because 1 is its agreement
// lookup, FrmCNVRCnv passes 1.
void setUpRelationForm(FormManager& form, int levelCall) {
  form.setTranslator(moduleTranslator());
  form.setErrors(moduleErrors());
  form.addFile(Relate.CNV);
  form.addFile(Relate.TRC);
  form.setCancelControl("?Cancel");
  form.setActionText({"Adicionando Relaciones", "Cambiando Relaciones", ActionText::Where::StatusBar});
  // Both windows show CNV.DESCRIPCION, so CNV must hold the relation's own agreement, not the one
  // last read.
  form.onOpened([] { DisplayColumnLookup(Access.CNV, CNV.CNVLLAVE, CNV.CONVENIO, CNVR.CONVENIO); });
  form.addCall(levelCall, pwlc0::BRWTRC);
  form.addLookup({.entry = "?CNVR:INDICETRC", .button = "?CallLookup:2", .field = CNVR.INDICETRC, .file = Access.TRC,
                  .key = TRC.TRCLLAVE, .code = TRC.INDICE, .call = levelCall,
                  .prepare = [] { TRC.COMPANIA = GLO.CIAUSR.clip(); }, .prepareOnAccept = true});
}

}  // namespace qt1cv
