// The quote engines: they turn the quote items (CNVZ) of an agreement or of a contract into the
// budget lines (PTOM) of each period, print, approve or delete that budget.
#pragma once

namespace qt1cv {

// "O_COTIZAR", O_COTIZAR@FsbUcsbUc: the quote engine of an agreement. Option 2 generates, 3
// prints, 4 approves, 5 deletes after confirmation; `debug` non-zero adds the trace lines.
void O_COTIZAR(const char* flag, unsigned char option, const char* agreement, unsigned char debug);
// "O_COTIZAR_ASEO", O_COTIZAR_ASEO@FsbUcsbUc: the quote engine of a cleaning-service contract.
void O_COTIZAR_ASEO(const char* flag, unsigned char option, const char* contract, unsigned char debug);

}  // namespace qt1cv
