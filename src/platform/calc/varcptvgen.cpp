#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "runtime/core/text.h"
#include "runtime/core/journal.h"

namespace qt1cv {

std::string VARCPTVGEN(const std::string& agreement, const std::string& concept4, const std::string& variable, int) {
  if (journal::on())
    journal::call("VARCPTVGEN",
                  {journal::text(agreement), journal::text(concept4), journal::text(variable), journal::number(0)});
  FileManager& file = Access.CVRV;
  file.open();
  CVRV.clear();
  CVRV.CONCEPTO = concept4.substr(0, 4);
  CVRV.CONVENIO = clip(agreement);
  CVRV.VARIABLE_ = clip(variable);
  std::string value;
  if (file.tryFetch(CVRV.CVRVLLAVE) == Level::Benign) value = CVRV.DATO.str().substr(0, 4);
  file.close();
  return padToWidth(value, 4);
}

}  // namespace qt1cv
