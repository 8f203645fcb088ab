#include "platform/datamodule/files/cpc.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& cpcLayout() {
  static const FileLayout layout = LayoutBuilder("CPC")
                                       .cstring("COMPANIA", 21)
                                       .cstring("ANO", 5)
                                       .cstring("MES", 3)
                                       .date("F_INI")
                                       .date("F_FIN")
                                       .key("CPCLLAVE", {"COMPANIA", "ANO", "MES"})
                                       .build(37);
  return layout;
}

thread_local CPCRecord CPC;

}  // namespace qt1cv
