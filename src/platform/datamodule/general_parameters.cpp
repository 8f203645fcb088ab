/*
 * Fills the thread-local VSY buffer; since a load reaches only the calling thread's copy, a start
 * step repeats it on new threads.
 */
#include "platform/datamodule/general_parameters.h"

#include <mutex>

#include "platform/datamodule/files.h"
#include "runtime/data/database.h"
#include "runtime/ui/threads.h"

namespace qt1cv {

void loadGeneralParameters() {
  VSY.clear();
  if (!Database::configured()) return;
  FileManager& file = Access.VSY;
  if (file.open() != Level::Benign) return;
  // A failed query and an empty table both end with a cleared buffer.
  if (file.sql("SELECT * FROM VSY") != Level::Benign || file.next() != Level::Benign) VSY.clear();
  file.close();
}

void loadGeneralParametersOnEveryThread() {
  static std::once_flag added;
  std::call_once(added, [] { addThreadStartStep(loadGeneralParameters); });
}

}  // namespace qt1cv
