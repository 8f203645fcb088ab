#include "platform/datamodule/files/cugh.h"

namespace qt1cv {

// A stand-in: the module relies on no field of it, so it holds a code and a description only.
const FileLayout& cughLayout() {
  static const FileLayout layout = LayoutBuilder("CUGH")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("CUGHLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local CUGHRecord CUGH;

}  // namespace qt1cv
