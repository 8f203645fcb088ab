#include "platform/datamodule/files/empz.h"

namespace qt1cv {

// The key components after employee and agreement are this stand-in's choice.
const FileLayout& empzLayout() {
  static const FileLayout layout = [] {
    LayoutBuilder builder("EMPZ");
    builder.longInt("CNSEMPZ").autoNumber().at(4);
    return addAssignmentFields(builder)
        .at(480)
        .reserved("RESERVADO37", 64)
        // an order, not unique
        .key("EMPZLLAVE", {"EMPLEADO", "CONVENIO", "CNSEMPZ"}, false)
        .key("EMPZLLAVE1", {"CONVENIO", "EMPLEADO", "CNSEMPZ"}, false)
        .build(544);
  }();
  return layout;
}

thread_local EMPZRecord EMPZ;

}  // namespace qt1cv
