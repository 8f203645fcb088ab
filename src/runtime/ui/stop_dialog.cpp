/*
 * Shows an error report as a message box and returns true to go on; only Abort in the stop dialog
 * returns false.
 */
#include "runtime/ui/stop_dialog.h"

#include "runtime/data/error.h"
#include "runtime/ui/message_box.h"

namespace qt1cv {

namespace {

bool present(const ErrorReport& report) {
  if (!report.stop) {
    message(report.message, report.caption.empty() ? "Error" : report.caption, Icon::Exclamation, MessageButton::Ok,
            MessageButton::Ok);
    return true;
  }
  int answer = message(report.message, "Error", Icon::Stop, MessageButton::Abort + MessageButton::Ignore,
                       MessageButton::Ignore);
  return answer != MessageButton::Abort;
}

}  // namespace

void installStopDialog() { ErrorClass::setPresenter(present); }
// An empty presenter takes the place of `present`, undoing the installation.
void removeStopDialog() { ErrorClass::setPresenter({}); }

}  // namespace qt1cv
