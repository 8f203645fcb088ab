// What the lists of agreements share: the tabs "Por Convenio" and "Por Descripcion" with their
// locator entries, the two orders that follow them, and the short list of four columns.
#pragma once
#include <string>
#include <vector>

#include "runtime/ui/browse.h"
#include "runtime/ui/window.h"

namespace qt1cv {

// The sheet ?CurrentTab with tab 1 "Por Convenio" (entry ?CNV:CONVENIO under `codePrompt`) and
// tab 2 "Por Descripcion" (entry ?CNV:DESCRIPCION under `namePrompt`).
void addAgreementTabs(Window& window, const std::string& codePrompt, const std::string& namePrompt);
// Order 1 by description (tab 2) and order 2 by code (tab 1), each with its locator entry.
void addAgreementOrders(BrowseClass& browse);

// "Convenio", "Descripción", "Política de Facturación", "Formato", and their fields.
std::vector<ColumnState> shortAgreementColumns();
void addShortAgreementFields(BrowseClass& browse);

}  // namespace qt1cv
