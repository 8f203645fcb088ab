#include "platform/framework/windows.h"
#include "runtime/ui/message_box.h"

namespace qt1cv {

void KRF045(const std::vector<std::string>& controlNames, const std::vector<FieldRuleEntry>& fieldRules) {
  message("Controles : " + std::to_string(controlNames.size()) + "|Campos con reglas : " +
              std::to_string(fieldRules.size()),
          "Definicion de Seguridad", Icon::Information);
}

}  // namespace qt1cv
