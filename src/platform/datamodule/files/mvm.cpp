#include "platform/datamodule/files/mvm.h"

namespace qt1cv {

// A stand-in: the module relies on no field of it, so it holds a code and a description only.
const FileLayout& mvmLayout() {
  static const FileLayout layout = LayoutBuilder("MVM")
                                       .cstring("CODIGO", 21)
                                       .cstring("DESCRIPCION", 61)
                                       .key("MVMLLAVE", {"CODIGO"})
                                       .build(82);
  return layout;
}

thread_local MVMRecord MVM;

}  // namespace qt1cv
