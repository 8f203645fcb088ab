/*
 * Creates the calling thread's printer settings on first use and returns a reference to them.
 */
#include "runtime/report/printer.h"

namespace qt1cv {

ReportPrinter& reportPrinter() {
  thread_local ReportPrinter printer;
  return printer;
}

}  // namespace qt1cv
