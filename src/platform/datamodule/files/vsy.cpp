#include "platform/datamodule/files/vsy.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& vsyLayout() {
  static const FileLayout layout = LayoutBuilder("VSY")
                                       .cstring("CPTO_BASICO", 5)
                                       .cstring("REL_LABORAL", 21)
                                       .real("FACT_PREST")
                                       .build(34);
  return layout;
}

thread_local VSYRecord VSY;

}  // namespace qt1cv
