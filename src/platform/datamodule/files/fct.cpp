#include "platform/datamodule/files/fct.h"

namespace qt1cv {

// A stand-in: the module relies on no field of it, so it holds a code and a description only.
const FileLayout& fctLayout() {
  static const FileLayout layout = LayoutBuilder("FCT")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("FCTLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local FCTRecord FCT;

}  // namespace qt1cv
