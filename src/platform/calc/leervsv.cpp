#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "runtime/core/text.h"
#include "runtime/core/journal.h"

namespace qt1cv {

std::string LEERVSV(const std::string& name, int, const std::string& description, const std::string& type,
                    const std::string& defaultValue) {
  if (journal::on())
    journal::call("LEERVSV", {journal::text(name), journal::number(0), journal::text(description), journal::text(type),
                              journal::text(defaultValue)});
  FileManager& file = Access.VSV;
  file.open();
  VSV.clear();
  VSV.IDVARIABLE = clip(name);
  std::string value = defaultValue;
  if (file.tryFetch(VSV.VSVLLAVE) == Level::Benign) {
    if (!VSV.VALOR.clip().empty()) value = VSV.VALOR.clip();
  } else {
    VSV.clear();
    VSV.IDVARIABLE = clip(name);
    VSV.DESCRIPCION = description;
    VSV.TIPO = type;
    VSV.DEFECTO = defaultValue;
    file.tryInsert();
  }
  file.close();
  return value;
}

}  // namespace qt1cv
