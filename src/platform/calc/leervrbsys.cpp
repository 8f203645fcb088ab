/*
 * Reads a numbered setting through LEERVSV and converts it with strtol: 42 looks up "SYS:42", and
 * text without leading digits gives 0.
 */
#include <cstdlib>

#include "platform/calc/calc.h"
#include "runtime/core/journal.h"

namespace qt1cv {

long LEERVRBSYS(int number) {
  if (journal::on()) journal::call("LEERVRBSYS", {journal::number(number)});
  std::string name = "SYS:" + std::to_string(number);
  return std::strtol(LEERVSV(name, 0, "Variable del sistema " + std::to_string(number), "Numerica", "0").c_str(),
                     nullptr, 10);
}

}  // namespace qt1cv
