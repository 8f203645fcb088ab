#include "platform/framework/windows.h"
#include "runtime/ui/message_box.h"

namespace qt1cv {

void O_TRAERTF(const std::string& underscoredName, const std::string& application, const std::string& module,
               const std::string& procedure) {
  message("Procedimiento : " + procedure + "|Tema de ayuda : " + underscoredName + "|Modulo : " + module +
              "|Aplicacion : " + application,
          "Informacion del Procedimiento", Icon::Information);
}

}  // namespace qt1cv
