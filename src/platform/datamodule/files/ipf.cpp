#include "platform/datamodule/files/ipf.h"

namespace qt1cv {

// A stand-in: the module relies on no field of it, so it holds a code and a description only.
const FileLayout& ipfLayout() {
  static const FileLayout layout = LayoutBuilder("IPF")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("IPFLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local IPFRecord IPF;

}  // namespace qt1cv
