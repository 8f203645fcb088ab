// CIRCV, the closing policy of the demo agreements: it notes the period it closes in the run log
// and counts it in GLO:TREG. A firm's own policies are libraries of the same shape (see README).
#include "module/frame/run_log.h"
#include "platform/datamodule/globals.h"
#include "runtime/core/procedure_library.h"
#include "runtime/core/text.h"

namespace {

void circv() {
  using namespace qt1cv;
  addRunLogLine("Periodo " + clip(GLO.ANO.get()) + "/" + clip(GLO.MES.get()) + "/" + clip(GLO.PRD.get()) +
                " del convenio " + clip(GLO.CONVENIO.get()) + " cerrado");
  GLO.TREG = 1;
}

}  // namespace

QT1CV_LIBRARY_PROCEDURE("CIRCV@F", circv)
