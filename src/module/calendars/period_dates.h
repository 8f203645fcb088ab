// How the period forms fill in a new period: the month and the period are kept right-justified
// in two characters, and a new period's empty dates follow from its month.
#pragma once
#include <string>

namespace qt1cv {

// " 5" for "5" and "5 "; "05", "10" and "" as they are.
std::string rightJustified(const std::string& text);

// PeriodDateDefaults, on the CPV buffer, when the month is accepted: on insert (`inserting`) the
// empty dates become the first day of the month (start and closing) and its last day (end); a
// date already filled is never changed, and nothing is filled unless the year is a number from
// 1801 to 9999 and the month one from 1 to 12. Then, whatever the request, the month is stored
// right-justified.
void PeriodDateDefaults(bool inserting);

// The period entry accepted: the period stored right-justified.
void PeriodJustified();

}  // namespace qt1cv
