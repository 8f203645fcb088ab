#include "platform/datamodule/files/qtc.h"

namespace qt1cv {

// A stand-in: the module relies on no field of it, so it holds a code and a description only.
const FileLayout& qtcLayout() {
  static const FileLayout layout = LayoutBuilder("QTC")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("QTCLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local QTCRecord QTC;

}  // namespace qt1cv
