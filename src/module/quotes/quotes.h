// The quotes: the quote lines of an agreement or a contract, the windows that record them and run
// the quote engines, and the engines, which turn the quote items (CNVZ) of an agreement or of a
// contract into the budget lines (PTOM) of each period, print, approve or delete that budget.
#pragma once

namespace qt1cv {

// "O_COTIZAR", O_COTIZAR@FsbUcsbUc: the quote engine of an agreement. Option 2 generates, 3
// prints, 4 approves, 5 deletes after confirmation; `debug` non-zero adds the trace lines.
void O_COTIZAR(const char* flag, unsigned char option, const char* agreement, unsigned char debug);
// "O_COTIZAR_ASEO", O_COTIZAR_ASEO@FsbUcsbUc: the quote engine of a cleaning-service contract.
void O_COTIZAR_ASEO(const char* flag, unsigned char option, const char* contract, unsigned char debug);

void frmCNVZ();                  // "Qt1cv:frmCNVZ", QT1CV:FRMCNVZ@F: quote line of an agreement
void BrwCNVZ();                  // "Qt1cv:BrwCNVZ", QT1CV:BRWCNVZ@F: quote lines
void SlcCNVZ(const char* mode);  // "Qt1cv:SlcCNVZ", QT1CV:SLCCNVZ@Fsb: select list of quote lines
void WingestionCNV();            // "Qt1cv:WingestionCNV", QT1CV:WINGESTIONCNV@F: quote management
void frmCNVZo();                 // "Qt1cv:frmCNVZo", QT1CV:FRMCNVZO@F: quote item of a contract
void BrwCNVZo();                 // "Qt1cv:BrwCNVZo", QT1CV:BRWCNVZO@F: quotes of a contract

}  // namespace qt1cv
