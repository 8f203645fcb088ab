// The agreement master's procedures (each in its own file).
#pragma once

namespace qt1cv {

void SlcCnv();  // "Qt1cv:SlcCnv", QT1CV:SLCCNV@F: select list of agreements
void BrwCNV();  // "Qt1cv:BrwCNV", QT1CV:BRWCNV@F: browse of agreements
void frmCNV();  // "Qt1cv:frmCNV", QT1CV:FRMCNV@F: agreement form
void WinCNV();  // "Qt1cv:WinCNV": complementary-data hub of the agreement in the CNV buffer
void WndDupCNV();  // "Qt1cv:WndDupCNV", QT1CV:WNDDUPCNV@F: copies an agreement's set-up onto a range

}  // namespace qt1cv
