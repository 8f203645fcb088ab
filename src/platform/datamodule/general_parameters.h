// The per-thread start-up state of the data module: the one row of the general parameters (VSY)
// stands in each thread's VSY buffer from QT1CV:INIT on, and from the start of every procedure
// thread, for the procedures that read it from the buffer.
#pragma once

namespace qt1cv {

// Reads the row into the calling thread's VSY buffer; the buffer is cleared when there is no
// row or no database yet. Nothing is shown: the procedures that need the row say so.
void loadGeneralParameters();

// Makes every procedure thread load the row when it starts (once per process; later calls do
// nothing).
void loadGeneralParametersOnEveryThread();

}  // namespace qt1cv
