#include "platform/datamodule/files/acec.h"

namespace qt1cv {

// A stand-in: the module relies on no field of it, so it holds a code and a description only.
const FileLayout& acecLayout() {
  static const FileLayout layout = LayoutBuilder("ACEC")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("ACECLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local ACECRecord ACEC;

}  // namespace qt1cv
