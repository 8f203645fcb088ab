#include "platform/datamodule/files/empv.h"

namespace qt1cv {

const FileLayout& empvLayout() {
  static const FileLayout layout = [] {
    LayoutBuilder builder("EMPV");
    return addAssignmentFields(builder)
        .at(476)
        .reserved("RESERVADO36", 85)
        // an order, not unique
        .key("EMPVLLAVE1", {"CONVENIO", "EMPLEADO"}, false)
        // spelled with one L
        .key("EMPVLAVE", {"EMPLEADO", "CONVENIO"})
        .build(561);
  }();
  return layout;
}

thread_local EMPVRecord EMPV;

}  // namespace qt1cv
