/*
 * Resolves a structure level to its table name through the shared DTR buffer, overwriting whatever
 * the caller had there; the name is copied before the file closes.
 */
#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "runtime/core/text.h"
#include "runtime/core/journal.h"

namespace qt1cv {

std::string VERDTR(const std::string& level, int) {
  if (journal::on()) journal::call("VERDTR", {journal::text(level), journal::number(0)});
  FileManager& file = Access.DTR;
  file.open();
  DTR.clear();
  DTR.INDICE = clip(level);
  std::string table;
  if (file.tryFetch(DTR.DTRLLAVE) == Level::Benign) table = DTR.NOMBRE.clip();
  else DTR.clear();
  file.close();
  return table;
}

}  // namespace qt1cv
