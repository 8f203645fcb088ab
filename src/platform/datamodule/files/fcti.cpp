#include "platform/datamodule/files/fcti.h"

namespace qt1cv {

// A stand-in: the module relies on no field of it, so it holds a code and a description only.
const FileLayout& fctiLayout() {
  static const FileLayout layout = LayoutBuilder("FCTI")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("FCTILLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local FCTIRecord FCTI;

}  // namespace qt1cv
