#include "platform/datamodule/files/nom.h"

namespace qt1cv {

// Widths and fields beyond those the module reads are this stand-in's choice.
const FileLayout& nomLayout() {
  static const FileLayout layout = LayoutBuilder("NOM")
                                       .cstring("TIPO", 5)
                                       .cstring("CLASE", 5)
                                       .cstring("DESCRIPCION", 61)
                                       .key("NOMLLAVE", {"TIPO", "CLASE"})
                                       .build(71);
  return layout;
}

thread_local NOMRecord NOM;

}  // namespace qt1cv
