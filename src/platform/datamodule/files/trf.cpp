#include "platform/datamodule/files/trf.h"

namespace qt1cv {

// A stand-in: the module relies on no field of it, so it holds a code and a description only.
const FileLayout& trfLayout() {
  static const FileLayout layout = LayoutBuilder("TRF")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("TRFLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local TRFRecord TRF;

}  // namespace qt1cv
