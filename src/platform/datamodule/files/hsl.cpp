#include "platform/datamodule/files/hsl.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& hslLayout() {
  static const FileLayout layout = LayoutBuilder("HSL")
                                       .cstring("EMPLEADO", 21)
                                       .date("FECHA")
                                       .real("SALARIO")
                                       .key("HSLLLAVE", {"EMPLEADO", "FECHA"})
                                       .build(33);
  return layout;
}

thread_local HSLRecord HSL;

}  // namespace qt1cv
