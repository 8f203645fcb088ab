/*
 * Builds the pieces that agreement lists have in common; the control names given to the tab
 * entries are the ones the locators refer to, so they must change together.
 */
#include "module/agreements/agreement_list.h"

#include "platform/datamodule/files.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

void addAgreementTabs(Window& w, const std::string& codePrompt, const std::string& namePrompt) {
  w.addSheet("?CurrentTab");
  w.addTab("?Tab:1", "Por Convenio", "?CurrentTab");
  addPromptedEntry(w, codePrompt, "?CNV:CONVENIO", CNV.CONVENIO, "@s20", "?Tab:1");
  w.addTab("?Tab:2", "Por Descripcion", "?CurrentTab");
  addPromptedEntry(w, namePrompt, "?CNV:DESCRIPCION", CNV.DESCRIPCION, "@s30", "?Tab:2");
}

void addAgreementOrders(BrowseClass& b) {
  b.AddSortOrder(CNV.CNVLLAVE1);  // tab 2
  // Belongs to the order added just before it, so each pair must stay together.
  b.AddEntryLocator("?CNV:DESCRIPCION");
  b.AddSortOrder(CNV.CNVLLAVE);  // tab 1
  b.AddEntryLocator("?CNV:CONVENIO");
}

std::vector<ColumnState> shortAgreementColumns() {
  return {{"Convenio", "", "@s20", 20},
          {"Descripción", "", "@s30", 30},
          {"Política de Facturación", "", "@s8", 8},
          {"Formato", "", "@s8", 8}};
}

void addShortAgreementFields(BrowseClass& b) {
  // Follows the column order of shortAgreementColumns(); a column added, moved or removed there
  // needs the same change here.
  for (Field* f : {&CNV.CONVENIO, &CNV.DESCRIPCION, &CNV.POLITICA, &CNV.FORMATO}) b.AddField(*f);
}

}  // namespace qt1cv
