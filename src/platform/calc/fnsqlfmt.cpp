/*
 * Turns a value into a trimmed SQL literal, journaling it untrimmed when journaling is on.
 */
#include "platform/calc/calc.h"
#include "runtime/core/text.h"
#include "runtime/core/journal.h"

namespace qt1cv {

SqlText FNSQLFMT(std::string_view value) {
  if (journal::on()) journal::call("FNSQLFMT", {journal::text(value)});
  return SqlText::literal(clip(value));
}

}  // namespace qt1cv
