/*
 * Defines the two-column link table CNVR, its two access orders and the calling thread's buffer.
 */
#include "platform/datamodule/files/cnvr.h"

namespace qt1cv {

const FileLayout& cnvrLayout() {
  // CNVRLLAVE lists the INDICETRC values of one CONVENIO; CNVRLLAVE1 swaps the columns to go the
  // other way.
  static const FileLayout layout = LayoutBuilder("CNVR")
                                       .cstring("CONVENIO", 21)
                                       .cstring("INDICETRC", 21)
                                       .key("CNVRLLAVE", {"CONVENIO", "INDICETRC"})
                                       // an order, not unique
                                       .key("CNVRLLAVE1", {"INDICETRC", "CONVENIO"}, false)
                                       .build(42);
  return layout;
}

thread_local CNVRRecord CNVR;

}  // namespace qt1cv
