#include "platform/datamodule/files/tnm.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& tnmLayout() {
  static const FileLayout layout = LayoutBuilder("TNM")
                                       .cstring("TIPO", 5)
                                       .cstring("DESCRIPCION", 61)
                                       .real("FACTOR1")
                                       .real("FACTOR2")
                                       .real("FACTOR3")
                                       .key("TNMLLAVE", {"TIPO"})
                                       .build(90);
  return layout;
}

thread_local TNMRecord TNM;

}  // namespace qt1cv
