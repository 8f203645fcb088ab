// The quote items (CNVZ) of the code in GLO:CONVENIO, as the engines, the management window and
// the reports read them.
#pragma once

#include "runtime/data/sql.h"
#include "runtime/ui/sql_loop.h"

namespace qt1cv {

// The statement that chooses them, with `order` (an ORDER BY clause) after its condition.
SqlText quoteItemsStatement(const char* order = "");
// A loop over CNVZ that shows a statement the database refuses in the stop dialog, with the
// error's code and the driver's message.
SqlQueryLoop quoteItemsLoop();

}  // namespace qt1cv
