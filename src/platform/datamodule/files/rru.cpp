#include "platform/datamodule/files/rru.h"

namespace qt1cv {

// The line's name is this stand-in's choice.
const FileLayout& rruLayout() {
  static const FileLayout layout = LayoutBuilder("RRU")
                                       .string("LINEA", 1500)
                                       .build(1500);
  return layout;
}

thread_local RRURecord RRU;

}  // namespace qt1cv
