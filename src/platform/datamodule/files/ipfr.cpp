#include "platform/datamodule/files/ipfr.h"

namespace qt1cv {

// A stand-in: the module relies on no field of it, so it holds a code and a description only.
const FileLayout& ipfrLayout() {
  static const FileLayout layout = LayoutBuilder("IPFR")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("IPFRLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local IPFRRecord IPFR;

}  // namespace qt1cv
