// What the lists of periods share: the entries of their "Por Período" tab and the columns of a
// period's year, month and period under one group heading.
#pragma once
#include <string>
#include <vector>

#include "runtime/ui/window.h"

namespace qt1cv {

// "Año :", "Mes:" and "Periodo:" with their entries ?CPV:ANO, ?CPV:MES and ?CPV:PERIODO in `tab`.
void addPeriodEntries(Window& window, const std::string& tab);

// "Año", "Mes" and "Periodo" under the heading `group`, followed by `more`.
std::vector<ColumnState> periodColumns(const std::string& group, std::vector<ColumnState> more);

}  // namespace qt1cv
