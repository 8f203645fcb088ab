// Qt1cv:WinCNV, the complementary-data hub of the agreement in the CNV buffer. The hub comes with
// its own window; until then a call opens nothing, as for a procedure the user may not run.
#include "module/agreements/agreements.h"

namespace qt1cv {

void WinCNV() {}

}  // namespace qt1cv
