#include "platform/datamodule/files/cftp.h"

namespace qt1cv {

// A stand-in: the module relies on no field of it, so it holds a code and a description only.
const FileLayout& cftpLayout() {
  static const FileLayout layout = LayoutBuilder("CFTP")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("CFTPLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local CFTPRecord CFTP;

}  // namespace qt1cv
