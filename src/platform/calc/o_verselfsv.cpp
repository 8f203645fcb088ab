/*
 * Tests row visibility against the hidden-rows table, where an entry for the user's group, kind
 * and code means hidden. One function looks up a single code; the other gives the same test as
 * SQL, with the group taken when the condition is built.
 */
#include "platform/calc/calc.h"
#include "platform/datamodule/globals.h"
#include "platform/framework/tables.h"
#include "runtime/core/journal.h"

namespace qt1cv {

bool O_VERSELFSV(const std::string& kind, const std::string& code) {
  if (journal::on()) journal::call("O_VERSELFSV", {journal::text(kind), journal::text(code)});
  auto& f = krf::frameworkFiles();
  f.hiddenRows.clear();
  f.hiddenRows.GRUPO = KRF.GRUPO.clip();
  f.hiddenRows.CLASE = clip(kind);
  f.hiddenRows.CODIGO = clip(code);
  // Finding the entry means the row is hidden, hence false on success.
  if (f.hiddenRowsFile.tryFetch(f.hiddenRows.SFVLLAVE) == Level::Benign) return false;
  // Only a row known not to be hidden is shown: a failed read hides it.
  return errorStatus().code == ErrorCode::RecordNotFound;
}

}  // namespace qt1cv

namespace qt1cv {

SqlText O_VERSELFSV_condition(const std::string& kind, const std::string& table, const std::string& codeColumn) {
  if (journal::on()) journal::call("O_VERSELFSV", {journal::text(kind), table + "." + codeColumn});
  const std::string hidden = krf::hiddenRowsLayout().prefix;
  // The inner query refers to the outer row, so `table` must be the name the browse's own query
  // uses.
  return SqlText("NOT EXISTS (SELECT 1 FROM ") + hidden + " WHERE " + hidden + ".GRUPO = " +
         SqlText::literal(KRF.GRUPO.clip()) + " AND " + hidden + ".CLASE = " + SqlText::literal(clip(kind)) + " AND " +
         hidden + ".CODIGO = " + table + "." + codeColumn + ")";
}

}  // namespace qt1cv
