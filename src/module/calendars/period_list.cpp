/*
 * Gives period lists one common definition of their year, month and period, both as entries bound
 * to the CPV buffer and as leading list columns.
 */
#include "module/calendars/period_list.h"

#include "platform/datamodule/files.h"
#include "runtime/ui/form/prompted_entry.h"

namespace qt1cv {

void addPeriodEntries(Window& w, const std::string& tab) {
  addPromptedEntry(w, "Año :", "?CPV:ANO", CPV.ANO, "@s4", tab).status("Año de Proceso");
  addPromptedEntry(w, "Mes:", "?CPV:MES", CPV.MES, "@s2", tab).status("Mes de Proceso");
  addPromptedEntry(w, "Periodo:", "?CPV:PERIODO", CPV.PERIODO, "@s2", tab).status("Periodo de Proceso");
}

std::vector<ColumnState> periodColumns(const std::string& group, std::vector<ColumnState> more) {
  // The shared columns come first and `more` keeps its order, so a list must add its fields in
  // that same sequence.
  std::vector<ColumnState> columns{{"Año", group, "@s4", 4}, {"Mes", group, "@s2", 3}, {"Periodo", group, "@s2", 3}};
  columns.insert(columns.end(), more.begin(), more.end());
  return columns;
}

}  // namespace qt1cv
