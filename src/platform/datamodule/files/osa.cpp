#include "platform/datamodule/files/osa.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& osaLayout() {
  static const FileLayout layout = LayoutBuilder("OSA")
                                       .cstring("OFICIO", 21)
                                       .cstring("REL_SINDICAL", 21)
                                       .real("SALARIO")
                                       .key("OSALLAVE", {"OFICIO", "REL_SINDICAL"})
                                       .build(50);
  return layout;
}

thread_local OSARecord OSA;

}  // namespace qt1cv
