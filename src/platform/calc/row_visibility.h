// RowVisibilityFilter: a browse lists only the rows that the row-visibility check (O_VERSELFSV)
// admits for the signed-on user, the row's code of `kind` being `code` (a field of the browse's
// file). The browses of the trades and of the concepts per agreement use it.
#pragma once
#include <string>

#include "runtime/ui/browse.h"

namespace qt1cv {

void RowVisibilityFilter(BrowseClass& browse, const std::string& kind, const Field& code);

}  // namespace qt1cv
