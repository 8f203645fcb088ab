#include "platform/calc/row_visibility.h"

#include "platform/calc/calc.h"

namespace qt1cv {

void RowVisibilityFilter(BrowseClass& browse, const std::string& kind, const Field& code) {
  const Field* f = &code;
  browse.SetFilter([kind, f] { return O_VERSELFSV(kind, f->clip()); });
}

}  // namespace qt1cv
