#include "platform/datamodule/files/emp.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
// F_INGRESO is the second date that the employee priming requires.
const FileLayout& empLayout() {
  static const FileLayout layout = [] {
    LayoutBuilder builder("EMP");
    builder
        .cstring("EMPLEADO", 21)
        .cstring("NOMBRE1", 81)
        .cstring("NOMBRE2", 81)
        .cstring("ESTADO", 2)
        .date("F_INGRESO")
        .date("F_ANTIGUEDAD");
    return addEmployeeDataFields(builder).key("EMPLLAVE", {"EMPLEADO"}).build(601);
  }();
  return layout;
}

thread_local EMPRecord EMP;

}  // namespace qt1cv
