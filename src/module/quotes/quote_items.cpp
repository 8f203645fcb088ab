/*
 * Builds the query for one code's CNVZ rows and, separately, the loop to read them.
 */
#include "module/quotes/quote_items.h"

#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "platform/datamodule/globals.h"

namespace qt1cv {

SqlText quoteItemsStatement(const char* order) {
  SqlText statement = SqlText(" SELECT * FROM CNVZ  WHERE  CNVZ.CONVENIO =  ") + FNSQLFMT(GLO.CONVENIO.get());
  // `order` must not be null; empty leaves the row order to the database.
  if (*order) statement += order;
  return statement;
}

SqlQueryLoop quoteItemsLoop() { return SqlQueryLoop(Access.CNVZ, SqlOnError::B()); }

}  // namespace qt1cv
