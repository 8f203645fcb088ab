#include "platform/calc/calc.h"
#include "platform/datamodule/files.h"
#include "runtime/core/journal.h"

namespace qt1cv {

long O_CNSHSL() {
  if (journal::on()) journal::call("O_CNSHSL", {});
  FileManager& file = Access.HSL;
  file.open();
  std::string employee = EMP.EMPLEADO.clip();
  // The latest row of the employee: position after its last date and read back.
  HSL.clear();
  HSL.EMPLEADO = employee;
  HSL.FECHA = 2147483647L;
  file.setFrom(HSL.HSLLLAVE);
  long result = 1;
  if (file.previous() == Level::Benign && HSL.EMPLEADO == employee) result = 0;
  else HSL.clear();
  file.close();
  return result;
}

}  // namespace qt1cv
