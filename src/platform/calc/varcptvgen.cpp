#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "runtime/core/journal.h"
#include "runtime/core/text.h"

namespace qt1cv {

// Read through a buffer and file manager of its own: the caller's CVRV buffer, its position and
// its key-order read stay as they were.
std::string VARCPTVGEN(const std::string& agreement, const std::string& concept4, const std::string& variable, int) {
  if (journal::on())
    journal::call("VARCPTVGEN",
                  {journal::text(agreement), journal::text(concept4), journal::text(variable), journal::number(0)});
  CVRVRecord own;
  FileManager file(own);
  file.open();
  own.CONCEPTO = concept4.substr(0, 4);
  own.CONVENIO = clip(agreement);
  own.VARIABLE_ = clip(variable);
  std::string value;
  if (file.tryFetch(own.CVRVLLAVE) == Level::Benign) value = own.DATO.str().substr(0, 4);
  file.close();
  return padToWidth(value, 4);
}

}  // namespace qt1cv
