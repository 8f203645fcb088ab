#include "platform/datamodule/files/epr.h"

namespace qt1cv {

// A stand-in: the module relies on no field of it, so it holds a code and a description only.
const FileLayout& eprLayout() {
  static const FileLayout layout = LayoutBuilder("EPR")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("EPRLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local EPRRecord EPR;

}  // namespace qt1cv
