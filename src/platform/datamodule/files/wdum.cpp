#include "platform/datamodule/files/wdum.h"

namespace qt1cv {

// A stand-in: the module relies on no field of it, so it holds a code and a description only.
const FileLayout& wdumLayout() {
  static const FileLayout layout = LayoutBuilder("WDUM")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("WDUMLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local WDUMRecord WDUM;

}  // namespace qt1cv
