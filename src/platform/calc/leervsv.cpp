#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "runtime/core/journal.h"
#include "runtime/core/text.h"

namespace qt1cv {

// The call goes to the journal; the variable is read (and, when it is new, recorded) through a
// buffer and file manager of its own, so the caller's VSV buffer and position stay as they were.
std::string LEERVSV(const std::string& name, int, const std::string& description, const std::string& type,
                    const std::string& defaultValue) {
  if (journal::on())
    journal::call("LEERVSV", {journal::text(name), journal::number(0), journal::text(description), journal::text(type),
                              journal::text(defaultValue)});
  VSVRecord own;
  FileManager file(own);
  file.open();
  own.IDVARIABLE = clip(name);
  std::string value = defaultValue;
  if (file.tryFetch(own.VSVLLAVE) == Level::Benign) {
    if (!own.VALOR.clip().empty()) value = own.VALOR.clip();
  } else {
    own.clear();
    own.IDVARIABLE = clip(name);
    own.DESCRIPCION = description;
    own.TIPO = type;
    own.DEFECTO = defaultValue;
    file.tryInsert();
  }
  file.close();
  return value;
}

}  // namespace qt1cv
