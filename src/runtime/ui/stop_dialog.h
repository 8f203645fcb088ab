// The error manager's dialogs as message boxes: a notice offers OK; the stop dialog shows the
// texts and lets the user go on (Ignore) or end (Abort). Ending unwinds the current procedure,
// which closes its files and window and returns cancelled to its caller; the process goes on.
#pragma once

namespace qt1cv {

void installStopDialog();
void removeStopDialog();

}  // namespace qt1cv
