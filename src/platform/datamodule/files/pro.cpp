#include "platform/datamodule/files/pro.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& proLayout() {
  static const FileLayout layout = LayoutBuilder("PRO")
                                       .cstring("IDTERCERO", 21)
                                       .cstring("NOMBRE", 151)
                                       .key("PROLLAVE", {"IDTERCERO"})
                                       .build(172);
  return layout;
}

thread_local PRORecord PRO;

}  // namespace qt1cv
